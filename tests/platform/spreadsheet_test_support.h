// Helpers of the spreadsheet tests: a temporary folder and hand-made zips.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <zip.h>

#include <cstdlib>
#include <map>
#include <string>

namespace spreadsheet_test {

// Owns one folder for the object's lifetime: the constructor makes it and the destructor removes
// it with everything inside. Check Valid() before use, because after a failed creation path_ is
// empty and File("a.zip") would give "/a.zip", a path in the root folder.
class TTempDir {
 public:
  TTempDir() {
    // mkdtemp overwrites the X characters in place, so the pattern must be a writable array. The
    // returned pointer points into that local array, which is why the path is copied into path_ at
    // once.
    char pattern[] = "/tmp/sheet_test_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made != nullptr) path_ = QString::fromLocal8Bit(made);
  }
  ~TTempDir() {
    // An empty path means the current directory to QDir, so without this test a failed creation
    // would end in deleting the working folder's content.
    if (!path_.isEmpty()) QDir(path_).removeRecursively();
  }
  // Two copies would share one path, and the first to be destroyed would delete the folder under
  // the other.
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  bool Valid() const { return !path_.isEmpty(); }
  QString File(const QString& name) const { return path_ + QLatin1Char('/') + name; }
  // Hidden files are listed too, so a leftover whose name starts with a dot shows up; subfolders
  // are not listed.
  QStringList Entries() const { return QDir(path_).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

 private:
  QString path_;
};

// Writes a zip holding the given parts (name -> content).
inline bool WriteZip(const QString& path, const std::map<std::string, std::string>& parts) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  for (const auto& [name, content] : parts) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // the strings in the map must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      // zip_file_add takes over the source only when it succeeds, so after a failure it is freed
      // here. zip_discard then drops the archive without writing it.
      if (source != nullptr) zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  // The parts are compressed and written in this call, so its result decides whether the zip
  // exists.
  return zip_close(archive) == 0;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  // A file that cannot be opened and an empty file give the same empty result.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The smallest parts of a workbook around one sheet part and optional
// shared strings and styles.
inline std::map<std::string, std::string> MinimalWorkbook(const std::string& sheetXml,
                                                          const std::string& sharedStrings = {},
                                                          const std::string& styles = {},
                                                          const std::string& workbookExtra = {}) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::map<std::string, std::string> parts;
  parts["_rels/.rels"] =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  std::string workbookRels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  // The relationship is added under the same condition as the part itself further down; keep the
  // two tests alike, or the workbook would point to a part that is not in the zip.
  if (!sharedStrings.empty())
    workbookRels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  // This target starts at the package root, while the others are relative to the xl folder, so a
  // reader has to resolve both forms.
  if (!styles.empty())
    workbookRels += "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"/xl/styles.xml\"/>";
  workbookRels += "</Relationships>";
  parts["xl/_rels/workbook.xml.rels"] = workbookRels;
  // workbookExtra lands ahead of the sheet list, and like the other arguments it is inserted
  // unescaped, so it must be well-formed XML.
  parts["xl/workbook.xml"] =
      "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"" + rel + "\">" + workbookExtra +
      "<sheets><sheet name=\"Datos\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  parts["xl/worksheets/sheet1.xml"] =
      "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<sheetData>" + sheetXml + "</sheetData></worksheet>";
  if (!sharedStrings.empty())
    parts["xl/sharedStrings.xml"] =
        "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
        sharedStrings + "</sst>";
  if (!styles.empty())
    parts["xl/styles.xml"] =
        "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
        styles + "</styleSheet>";
  return parts;
}

}  // namespace spreadsheet_test
