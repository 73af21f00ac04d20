// language-module-template: prints the built-in German string table in the
// language module format, as the starting point of a translation.
#include "CliCommand.h"

#include "core/ResourceStrings.h"

#include <QCommandLineParser>

namespace {

int PrintLanguageModuleTemplate(const QStringList &arguments)
{
    QCommandLineParser parser;
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("language-module-template"), arguments))
        return *end;
    if (!parser.positionalArguments().isEmpty())
        return Cli::CommandUsageError(parser, QStringLiteral("language-module-template"),
                                      QStringLiteral("takes no arguments"));
    std::map<int, QString> texts;
    for (const TResStringEntry &entry : ResStringEntries())
        texts[entry.Number] = GermanResString(entry.Number);
    Cli::PrintBytes(LanguageModuleBytes(texts));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("language-module-template", "", PrintLanguageModuleTemplate);
