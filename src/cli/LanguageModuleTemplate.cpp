// language-module-template: prints the built-in German string table in the
// language module format, as the starting point of a translation.
#include "CliCommand.h"

#include "core/ResourceStrings.h"

namespace {

int PrintLanguageModuleTemplate(const QStringList &args)
{
    if (!args.isEmpty())
        return Cli::UsageError(QStringLiteral("language-module-template takes no arguments"));
    std::map<int, QString> texts;
    for (const TResStringEntry &entry : ResStringEntries())
        texts[entry.Number] = GermanResString(entry.Number);
    Cli::PrintBytes(LanguageModuleBytes(texts));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("language-module-template", "", PrintLanguageModuleTemplate);
