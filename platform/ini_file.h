// Settings files in the classic INI layout:
//
//   ; comment
//   [Section]
//   Key=Value
//
// Section and key names compare case-insensitively (the spelling first seen
// is kept), a missing key or a value that does not convert gives the caller's
// default. Comments, blank lines and the order of sections and keys survive a
// rewrite.
//
// Encoding: files are written as UTF-8 without a byte-order mark. When read, a
// file that is valid UTF-8 (with or without mark) is taken as UTF-8, anything
// else as Windows-1252, so settings files written by older installations keep
// their accented letters.
//
// Writing: by default every write is saved to disk at once (atomically, via a
// temporary file and rename). Constructed with WriteMode::Deferred, changes
// stay in memory until UpdateFile() is called; the destructor does not save.
//
// Values: a value is stored on one line; leading and trailing blanks are kept
// by quoting the value ("  x  "), and one pair of surrounding double quotes is
// removed when read. Names or values that cannot be stored faithfully (line
// breaks, '=' or a leading '[' or ';' in a key, ']' in a section name, empty
// names) are rejected with EIniError.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace platform {

class EIniError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TIniFile {
 public:
  enum class WriteMode { Immediate, Deferred };

  // Reads the file when it exists; a missing file is an empty settings file
  // (created on the first save). An unreadable existing file raises EIniError.
  explicit TIniFile(QString fileName, WriteMode mode = WriteMode::Immediate);

  const QString& FileName() const { return fileName_; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // Decimal, or hexadecimal with a "$" or "0x" prefix; anything else gives def.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // "0" is false and any other integer true; "true"/"false" are accepted too.
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  // Accepts both "." and "," as the decimal separator.
  double ReadFloat(const QString& section, const QString& key, double def) const;
  // Dates are stored as "dd/mm/yyyy"; "yyyy-mm-dd" is accepted when read.
  QDate ReadDate(const QString& section, const QString& key, const QDate& def) const;

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);    // "1" / "0"
  void WriteFloat(const QString& section, const QString& key, double value); // shortest exact text, "."
  void WriteDate(const QString& section, const QString& key, const QDate& value);  // invalid -> ""

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSections() const;
  QStringList ReadSection(const QString& section) const;  // key names in file order

  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  // Saves the file now (creating its folder when missing). Raises EIniError on
  // failure; the file on disk is then left as it was. A file under the
  // folder of SkipSavesUnder is not saved.
  void UpdateFile();

  // From now on files under `folder` are not saved: the program found the
  // folder read-only at start and said so once. An empty folder ends it.
  static void SkipSavesUnder(const QString& folder);

 private:
  struct Line {
    QString key;   // empty for a comment or blank line
    QString value; // the raw line when key is empty
  };
  struct Section {
    QString name;  // empty for lines before the first section header
    std::vector<Line> lines;
  };

  void Load();
  void Changed();
  Section* FindSection(const QString& name);
  const Section* FindSection(const QString& name) const;
  const Line* FindLine(const QString& section, const QString& key) const;

  QString fileName_;
  WriteMode mode_;
  std::vector<Section> sections_;
};

// Decodes a settings file's bytes: UTF-8 when valid, else Windows-1252.
QString DecodeSettingsText(const QByteArray& bytes);

}  // namespace platform
