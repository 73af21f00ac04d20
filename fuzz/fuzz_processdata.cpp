// Arbitrary bytes as a process-data file: decoding, reading, writing the
// canonical text and reading that back never crash, and the read-back gives
// exactly the data set the written one stands for. The import's path (line
// views, canonical bytes written directly) gives the same as the line list's,
// and its skip rule decides alike on both.
#include "core/LineList.h"
#include "processdata/FurnaceText.h"
#include "processdata/ProcessData.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TLineList file = TLineList::FromBytes(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    TKAV kav;
    ReadProcessData(file, kav);
    TKAV header;
    ReadProcessHeader(file, header);
    if (header.Comments != kav.Comments || header.str60job_name != kav.str60job_name || header.strSaveDate != kav.strSaveDate)
        std::abort();

    const TLineViews views{QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))};
    if (views.Encoding != file.Encoding || views.size() != file.Count())
        std::abort();
    TKAV fromViews;
    ReadProcessData(views, fromViews);
    if (!(fromViews == kav))
        std::abort();

    TKAV imported;
    const TFurnaceReading reading =
        ReadFurnaceText(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), imported);
    if (reading.Skipped != ImportSkipReason(file) || reading.Encoding != file.Encoding)
        std::abort();
    if (!reading.Skipped && !(imported == kav))
        std::abort();

    TLineList canonical;
    canonical.Encoding = file.Encoding;
    WriteProcessData(canonical, kav);
    if (CanonicalProcessDataBytes(kav, file.Encoding) != canonical.ToBytes())
        std::abort();

    // The stored bytes give the same lines back.
    const TLineList stored = TLineList::FromBytes(canonical.ToBytes());
    if (stored.Lines != canonical.Lines)
        std::abort();

    TKAV back;
    ReadProcessData(stored, back);

    // What the written data set stands for: the program block is always
    // written (an absent program comes back empty, with its parameters
    // derived from nothing), and the date texts are derived from date_time.
    TKAV expected = kav;
    if (!expected.bBurnProgramExists) {
        expected.bBurnProgramExists = true;
        expected.BurnProgramSteps.Add(NullStep);
        DeriveProgramParameters(expected);
    }
    const QString &dateTime = expected.str60date_time;
    expected.strSaveDate = dateTime.mid(0, 4) + u'.' + dateTime.mid(4, 2) + u'.' + dateTime.mid(6, 2);
    expected.strSaveTime = dateTime.mid(9, 2) + u':' + dateTime.mid(11, 2) + u':' + dateTime.mid(13, 2);
    if (!(back == expected))
        std::abort();
    return 0;
}
