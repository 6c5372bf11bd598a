// Helpers of the report tests: temp folders and PDF text extraction.
#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string>

namespace report_test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = QDir::tempPath().toStdString() + "/report_test_XXXXXX";
    if (char* made = mkdtemp(pattern.data())) path_ = QString::fromLocal8Bit(made);
  }
  ~TempDir() {
    if (!path_.isEmpty()) QDir(path_).removeRecursively();
  }
  QString File(const QString& name) const { return path_ + QLatin1Char('/') + name; }
  bool Ok() const { return !path_.isEmpty(); }

 private:
  QString path_;
};

inline bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The text of every page of a PDF, one entry per page.
inline QStringList PdfPages(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                              QStringLiteral("-")});
  if (!process.waitForFinished(20000) || process.exitCode() != 0) return {};
  QString text = QString::fromUtf8(process.readAllStandardOutput());
  QStringList pages = text.split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The whole text of a PDF, its pages one after another.
inline QString PdfText(const QString& pdf) { return PdfPages(pdf).join(QLatin1Char('\n')); }

}  // namespace report_test
