// The fuel reports read back: the report printed to a PDF in `carpeta` and
// its text laid out as printed (a caption and its sums on one line).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include "platform/report/report.h"
#include "tests/platform/report_test_support.h"

namespace fuel::testing {

inline QString TextoPdfCombus(platform::report::Report& r, const QString& carpeta) {
  EXPECT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report back";
  const QString pdf = QDir(carpeta).filePath("informe_combus.pdf");
  QString error;
  EXPECT_TRUE(r.Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
  EXPECT_TRUE(pdftotext.waitForFinished(20000));
  EXPECT_EQ(pdftotext.exitCode(), 0);
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

inline bool TieneLineaCombus(const QString& texto, const QString& patron) {
  return texto.contains(QRegularExpression(patron));
}

}  // namespace fuel::testing
