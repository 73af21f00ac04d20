#pragma once
// A small reader for rich text (RTF) documents such as word processors save:
// it fills a QTextDocument with the paragraphs and the character formatting
// (bold, italic, underline, font size, colour, alignment). Tables become text
// with a tab between cells and one paragraph per row; pictures, objects,
// headers, footers and every destination the reader does not know are
// skipped. Characters given as \'hh use the document's code page (\ansicpg,
// Windows-1252 when none is given), \uN the Unicode character, followed by
// the \ucN fallback characters that are skipped.
//
// Widget-free: the document can be shown by any text view.

#include <QByteArray>

class QTextDocument;

// True when the bytes begin like an RTF document ("{\rtf", blanks allowed
// before it).
bool LooksLikeRtf(const QByteArray &bytes);

// Replaces the content of the document by the RTF text. Returns false (and
// leaves the document empty) when the bytes are not an RTF document; damaged
// documents are read as far as they go.
bool ReadRtf(const QByteArray &bytes, QTextDocument &document);
