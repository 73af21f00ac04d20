#pragma once
// Handing a file or a web address to the program the desktop has registered
// for it (the browser for links, a PDF reader for PDF files). Tests replace
// the desktop by a recorder, so that no outside program is ever started.

#include <QUrl>
#include <functional>

// True when the desktop accepted the address.
bool OpenWithSystem(const QUrl &url);

// Replaces the desktop's opener; an empty function restores it.
void SetSystemOpener(std::function<bool(const QUrl &)> opener);
