/*
 * Maps each debug module to its one channel, built on first request as a function-local static, so
 * the channel and any target connected to it last for the rest of the program.
 */
#include "DebugChannel.h"

TDebugChannel &DebugChannel(TDebugModule module)
{
    static TDebugChannel utilities(QStringLiteral("UTIL: "), QStringLiteral("Greetings from KAVIRO_Utilities"));
    static TDebugChannel processData(QStringLiteral("PD: "), QStringLiteral("Greetings from KAVIRO_ProcessData"));
    static TDebugChannel gauge(QStringLiteral("GG: "), QStringLiteral("Greetings from KAVIRO_Gauge"));
    static TDebugChannel database(QStringLiteral("DB: "), QStringLiteral("Greetings from KAVIRO_Database"));
    static TDebugChannel cryptography(QStringLiteral("DB: "), QStringLiteral("Greetings from KAVIRO_Cryptography"));
    static TDebugChannel mainWindow(QStringLiteral("Main: "), QStringLiteral("Greetings from KAVIRO_Main"));
    switch (module) {
    case TDebugModule::Utilities: return utilities;
    case TDebugModule::ProcessData: return processData;
    case TDebugModule::Gauge: return gauge;
    case TDebugModule::Database: return database;
    case TDebugModule::Cryptography: return cryptography;
    // Main breaks out instead of returning, so it and any value without a case share the main
    // window's channel.
    case TDebugModule::Main: break;
    }
    return mainWindow;
}
