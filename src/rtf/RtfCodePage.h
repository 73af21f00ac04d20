#pragma once
// The conversion of the single bytes written as \'hh into characters, for the
// code page an RTF document names.

#include <QString>
#include <QStringDecoder>
#include <memory>

class TRtfCodePage {
public:
    // Windows code page number (1252, 1250, 437 ...); an unknown number falls
    // back to Windows-1252.
    void Select(int codePage);
    // The character(s) for one byte of the code page.
    QString Decode(unsigned char byte);

private:
    int FCodePage = 1252;
    std::unique_ptr<QStringDecoder> FDecoder; // null: the built-in Windows-1252 table
};
