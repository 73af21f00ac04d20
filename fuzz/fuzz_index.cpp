// Index files from disk, possibly damaged or from elsewhere: decrypting,
// judging and splitting them never crashes; a file taken for an index gives a
// three-line header and record lists of equal length, and writing the result
// reads back to the same lists.
#include "core/LineList.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "database/IndexShape.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray plain;
    CryptStream(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), plain, kCryptDecrypt);
    const TLineList index = TLineList::FromBytes(plain);

    TLineList header, orgNames, files;
    const bool parsed = TKAVDataBase::ParseIndexList(index, header, orgNames, files);
    const TIndexShape shape = IndexShape(index);
    const bool isIndex = shape == TIndexShape::Current || shape == TIndexShape::Legacy;
    if (parsed != (index.Count() >= 2 && isIndex))
        std::abort();
    if (!parsed)
        return 0;
    if (header.Count() != 3 || files.Count() != orgNames.Count())
        std::abort();
    for (const QString &name : files.Lines)
        (void)TKAVDataBase::IsPlainFileName(name);

    const TLineList built = TKAVDataBase::BuildIndexList(header, orgNames, files);
    if (built.Count() != 3 + 2 * files.Count())
        std::abort();
    bool valid = true;
    for (const QString &line : built.Lines)
        valid = valid && line.isValidUtf16();
    const QByteArray bytes = built.ToBytes();
    if (!valid)
        return 0;
    TLineList header2, orgNames2, files2;
    if (!TKAVDataBase::ParseIndexList(TLineList::FromBytes(bytes), header2, orgNames2, files2))
        std::abort();
    if (header2 != header || orgNames2 != orgNames || files2 != files)
        std::abort();
    return 0;
}
