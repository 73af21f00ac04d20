#pragma once
// The date fields of the windows that filter records by date: two digits of
// day and month and four of the year between the separators of the system's
// short date format, every digit may stay blank ("_").

class QLineEdit;

void SetUpDateField(QLineEdit *AField);
