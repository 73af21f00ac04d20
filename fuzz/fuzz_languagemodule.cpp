// Language module files come from outside the program: parsing and checking
// any bytes must neither crash nor accept what does not round-trip.
#include "core/ResourceStrings.h"

#include <QByteArray>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    std::map<int, QString> texts;
    if (ParseLanguageModule(bytes, texts)) {
        std::map<int, QString> again;
        if (!ParseLanguageModule(LanguageModuleBytes(texts), again) || again != texts)
            std::abort();
    }
    CheckLanguageModule(bytes);
    return 0;
}
