#pragma once
// Process-data exchange: the reader that turns a process-data text (a furnace
// file or a stored record) into a firing data set, the derivation of the named
// program parameters from the program steps, and the writer of the canonical
// text in which records are stored.
//
// The text is a list of lines whose fields are separated by ";". Blocks begin
// with "block;<name>" lines; key lines are "<key>;<value>"; remark lines are
// "comment;<text>"; the program and progress tables are a column header line
// followed by one line of integers per step or point.
//
// Reading is tolerant: missing keys, blocks and columns leave fields empty, 0
// or false, and a text that ends inside the remarks or right after a table's
// block line simply ends that part. Nothing here opens files.

#include "core/DataTypes.h"
#include "core/LineList.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QStringView>

// The fields SplitFields cuts out of table header lines, one message each
// (followed by a carriage return). Off by default; switch on with
// QT_LOGGING_RULES="kavisto.processdata.fields.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcProcessDataFields)

// The field separator of process-data texts.
inline constexpr QChar ProcessDataSeparator = u';';

// Clears AKAV and reads everything: the header texts and remarks, the program
// steps (position 0 holds the NullStep) with the derived parameters, and the
// data points.
void ReadProcessData(const QStringList &ALines, TKAV &AKAV);
void ReadProcessData(const TLineList &ALines, TKAV &AKAV);
// The same on the lines of a large file read once (an import).
void ReadProcessData(const TLineViews &ALines, TKAV &AKAV);

// Clears AKAV and reads only the twelve header texts and the remark lines.
void ReadProcessHeader(const QStringList &ALines, TKAV &AKAV);
void ReadProcessHeader(const TLineList &ALines, TKAV &AKAV);

// Finds the key line of AKey (ASCII letters compared without case): the first
// line that begins with the key after leading blanks, or, when no line does,
// the first line that contains the key anywhere. AValue is then everything
// after the line's first ";" (the whole line when it has none) without its
// outer separators, ANextLine the key line's position + 1, and the result
// true. Otherwise AValue is "---", ANextLine is left alone and the result false.
bool GetKeyValue(const QStringList &ALines, QStringView AKey, QString &AValue, int &ANextLine);

// Removes every ";" at the end of the text, then every ";" at its start.
QString TrimSeparators(const QString &AText);

// Appends the fields of a table header line to ATarget: each field trimmed of
// blanks and control characters and lower-cased (ASCII letters only). Every
// field before a separator is appended, even when empty; the rest after the
// last separator only when it is not empty.
void SplitFields(QStringList &ATarget, QStringView ALine, QChar ASeparator = ProcessDataSeparator);

// Reads the program table whose header line is at AHeaderLine: first appends
// the NullStep, then one step per line until a line without enough numbers
// or the end of the text. Columns: start_temp, stop_temp, duration, vacuum,
// lift, joint (or compression), type; unnamed columns leave their field 0.
void ReadBurnProgram(const QStringList &ALines, TBPS_List &AList, int AHeaderLine);

// Reads the progress table whose header line is at AHeaderLine, one point per
// line, with the same end rule. Columns: prg_seconds, temperature, pressure
// (vacuum), compression, press_way.
void ReadBurnProgress(const QStringList &ALines, TBDP_List &AList, int AHeaderLine);

// The step of the NullStep at position 0 of every program read.
inline constexpr TBurnProgramStep NullStep{0, 0, 0, 0, 0, 0, -1};

// Position of the AOccurrence-th (from 1) step of type AType, searching from
// position 1; 0 when there are fewer such steps. Position 0 (the NullStep) is
// never a result, so 0 means "none".
int FindStepOfType(const TBPS_List &AList, int AType, int AOccurrence);

// Seconds as minutes and seconds, "%d:%2.2d" (65 -> "1:05", -75 -> "-1:-15").
QString FormatSeconds(int ASeconds);

// Fills the 46 program parameters and the flags (all but bBurnProgramExists)
// from AKAV.BurnProgramSteps.
void DeriveProgramParameters(TKAV &AKAV);

// Appends the canonical text of AKAV to ALines (it does not empty them first).
void WriteProcessData(QStringList &ALines, const TKAV &AKAV);
void WriteProcessData(TLineList &ALines, const TKAV &AKAV);
// The file image of the canonical text in the encoding, exactly
// TLineList(lines of WriteProcessData, AEncoding).ToBytes(), built without a
// string per line (an import of a large file).
QByteArray CanonicalProcessDataBytes(const TKAV &AKAV, TTextEncoding AEncoding);
