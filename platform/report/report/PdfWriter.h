#pragma once
// Writes a laid-out report straight into a PDF file, page by page: each page's texts as
// glyphs of fonts embedded once (only the glyphs used), with a map back to the letters so a
// reader can copy and search the text, its rules, boxes and pictures; each page compressed,
// written and let go, so a report of any length is written in the memory of a page. The
// pages look as the painter draws them: the same fonts, glyphs and places.
#include <QString>

namespace report {

class RenderedReport;

// False when the file could not be written or the report could not be laid out to its end;
// no file is left behind then.
bool writePdf(const RenderedReport& report, const QString& file, const QString& title);

}  // namespace report
