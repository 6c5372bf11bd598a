/*
 * Loads a settings file into an ordered list of sections, each an ordered list of lines, and
 * writes that list back as text. The constructor fills the list through Load(); the typed readers
 * find a line with FindLine() and convert its text on the spot. The typed writers turn their value
 * into text and go through WriteString(), which checks it, changes the list and calls Changed(),
 * as the two erasing methods do when they find something. Changed() decides by the write mode
 * whether UpdateFile() rewrites the whole file. The folder whose files are not saved is shared by
 * the objects of the process.
 */
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <cmath>

namespace platform {

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F (the rest match Latin-1).
// The five undefined bytes map to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A zero character counts as a break too. A '\n' inside a value would come back from Load() as two
// lines.
bool HasLineBreak(const QString& s) {
  return s.contains(u'\n') || s.contains(u'\r') || s.contains(QChar(0));
}

void CheckSectionName(const QString& section) {
  if (section.trimmed().isEmpty())
    throw EIniError("Nombre de sección vacío en el fichero de configuración");
  // Load() ends a name at its first ']' and trims it, so "a]b" would come back as "a" and the
  // section would no longer be found.
  if (HasLineBreak(section) || section.contains(u']') || section != section.trimmed())
    throw EIniError("Nombre de sección no válido: " + section.toStdString());
}

void CheckKeyName(const QString& key) {
  if (key.trimmed().isEmpty())
    throw EIniError("Nombre de clave vacío en el fichero de configuración");
  // Load() splits at the first '=': key "a=b" with value 1 would be read back as key "a" with
  // value "b=1". A leading '[' would make the line a header, a leading ';' a comment.
  if (HasLineBreak(key) || key.contains(u'=') || key.startsWith(u'[') || key.startsWith(u';') ||
      key != key.trimmed())
    throw EIniError("Nombre de clave no válido: " + key.toStdString());
}

// A value keeps its outer blanks and quotes only when quoted on disk.
QString EncodeValue(const QString& value) {
  if (HasLineBreak(value))
    throw EIniError("Un valor del fichero de configuración no puede tener saltos de línea");
  if (value.isEmpty()) return value;
  // DecodeValue() strips one pair of quotes, so a value that has its own pair gets a second one:
  // "a" is stored as ""a"" and read back as "a".
  const bool needsQuotes = value != value.trimmed() ||
                           (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'));
  return needsQuotes ? u'"' + value + u'"' : value;
}

QString DecodeValue(QString raw) {
  raw = raw.trimmed();
  // The size test keeps a value of one single quote character, which both starts and ends with a
  // quote, from being taken for a pair.
  if (raw.size() >= 2 && raw.startsWith(u'"') && raw.endsWith(u'"')) return raw.mid(1, raw.size() - 2);
  return raw;
}

}  // namespace

// Tries the whole text as UTF-8 first; one invalid sequence sends the complete file to the
// byte-by-byte path, so the two encodings are not mixed. For example, a byte 0xF3 followed by a
// plain letter is not valid UTF-8, and the second path turns it into U+00F3.
QString DecodeSettingsText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) {
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
  }
  text.clear();
  text.reserve(bytes.size());
  for (char c : bytes) {
    // Plain char may be signed; without the cast a byte such as 0x85 could be negative and miss
    // the range test below.
    const auto b = static_cast<unsigned char>(c);
    text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
  }
  return text;
}

TIniFile::TIniFile(QString fileName, WriteMode mode) : fileName_(std::move(fileName)), mode_(mode) {
  Load();
}

void TIniFile::Load() {
  sections_.clear();
  // Index 0 is reserved for this unnamed section; the lookups and listings start at 1 and
  // UpdateFile() writes no header for it.
  sections_.push_back(Section{});  // lines before the first header
  QFile file(fileName_);
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly))
    throw EIniError("No se puede leer el fichero de configuración " + fileName_.toStdString() + ": " +
                   (!QFileInfo(fileName_).isFile() ? "no es un fichero." : "el fichero no admite lectura."));
  const QString text = DecodeSettingsText(file.readAll());
  const QStringList lines = text.split(u'\n');
  // An index, not a pointer: push_back on sections_ may move the sections while the loop runs.
  std::size_t cur = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(u'\r')) line.chop(1);
    // "a=1\n" splits into "a=1" and an empty string. Keeping that last piece would add a blank
    // line to the file at each rewrite.
    if (i == lines.size() - 1 && line.isEmpty()) break;  // the final line break
    const QString t = line.trimmed();
    if (t.startsWith(u'[')) {
      const auto close = t.indexOf(u']');
      // Without a closing bracket the rest of the line is the name. "[ Net ] x" has its ']' at
      // index 6, so five characters are taken and trimmed to "Net"; the text after the bracket is
      // not kept.
      const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
      if (Section* existing = FindSection(name); existing && !name.isEmpty()) {
        cur = static_cast<std::size_t>(existing - sections_.data());  // a repeated header continues the first
        continue;
      }
      sections_.push_back(Section{name, {}});
      cur = sections_.size() - 1;
      continue;
    }
    const auto eq = t.indexOf(u'=');
    // eq is 0 for a line such as "=x", which has no key; like comments and text without '=', it is
    // kept raw and written back unchanged.
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#') || eq <= 0) {
      sections_[cur].lines.push_back(Line{QString(), line});
      continue;
    }
    const QString key = t.left(eq).trimmed();
    Line* dup = nullptr;
    for (Line& l : sections_[cur].lines)
      if (!l.key.isEmpty() && SameName(l.key, key)) dup = &l;
    // The later duplicate is not stored, so the next save drops it from the file; keys stay unique
    // within a section, which lets WriteString() and DeleteKey() stop at the first match.
    if (dup) continue;  // the first occurrence of a key wins, as readers see it
    sections_[cur].lines.push_back(Line{key, DecodeValue(t.mid(eq + 1))});
  }
}

// Starts at 1, so lines before the first header are kept but cannot be reached by section name.
// The pointer holds until sections_ grows or loses an element.
TIniFile::Section* TIniFile::FindSection(const QString& name) {
  for (std::size_t i = 1; i < sections_.size(); ++i)
    if (SameName(sections_[i].name, name)) return &sections_[i];
  return nullptr;
}

const TIniFile::Section* TIniFile::FindSection(const QString& name) const {
  return const_cast<TIniFile*>(this)->FindSection(name);
}

const TIniFile::Line* TIniFile::FindLine(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  for (const Line& l : s->lines)
    if (!l.key.isEmpty() && SameName(l.key, key)) return &l;
  return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const Line* l = FindLine(section, key);
  return l ? l->value : def;
}

// "$1F" and "0x1F" both give 31. Text that is not a number, or is too large for an int, leaves ok
// false and yields def.
int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const Line* l = FindLine(section, key);
  if (!l) return def;
  QString v = l->value.trimmed();
  bool ok = false;
  int result = 0;
  if (v.startsWith(u'$')) {
    result = v.mid(1).toInt(&ok, 16);
  } else if (v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
    result = v.mid(2).toInt(&ok, 16);
  } else {
    result = v.toInt(&ok, 10);
  }
  return ok ? result : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  const Line* l = FindLine(section, key);
  if (!l) return def;
  const QString v = l->value.trimmed();
  if (v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
  if (v.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok ? n != 0 : def;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const {
  const Line* l = FindLine(section, key);
  if (!l) return def;
  QString v = l->value.trimmed();
  // "1,5" becomes "1.5". "1.234,5" has both signs, is left alone, fails to convert and gives def.
  if (v.count(u',') == 1 && !v.contains(u'.')) v.replace(u',', u'.');
  bool ok = false;
  const double d = QLocale::c().toDouble(v, &ok);
  // The conversion accepts texts such as "inf" and "nan"; the finite test sends them to def.
  return ok && std::isfinite(d) ? d : def;
}

QDate TIniFile::ReadDate(const QString& section, const QString& key, const QDate& def) const {
  const Line* l = FindLine(section, key);
  if (!l) return def;
  const QString v = l->value.trimmed();
  // The strict form goes first, then one without leading zeros ("5/3/2024" is 5 March), then ISO.
  // Text that fits none of them, the empty text included, gives def.
  QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) d = QDate::fromString(v, QStringLiteral("d/M/yyyy"));
  if (!d.isValid()) d = QDate::fromString(v, Qt::ISODate);
  return d.isValid() ? d : def;
}

// Sets a key, adding the section at the end of the file when it is new. An existing key keeps its
// spelling, and writing the value it already has causes no save.
void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  CheckSectionName(section);
  CheckKeyName(key);
  // The result is dropped; the call is made for its exception, which must come before a new
  // section is added below.
  EncodeValue(value);  // rejects what cannot be stored before anything changes
  Section* s = FindSection(section);
  if (!s) {
    sections_.push_back(Section{section, {}});
    s = &sections_.back();
  }
  for (Line& l : s->lines) {
    if (!l.key.isEmpty() && SameName(l.key, key)) {
      if (l.value == value) return;
      l.value = value;
      Changed();
      return;
    }
  }
  // New keys go after the section's last key, before trailing blank lines.
  auto pos = s->lines.end();
  while (pos != s->lines.begin() && (pos - 1)->key.isEmpty() && (pos - 1)->value.trimmed().isEmpty()) --pos;
  // A comment at the end of the section is not a blank line, so the new key lands below it.
  s->lines.insert(pos, Line{key, value});
  Changed();
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
  // Without this check the file would hold a text that ReadFloat() answers with the default.
  if (!std::isfinite(value)) throw EIniError("Valor numérico no válido para " + key.toStdString());
  WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void TIniFile::WriteDate(const QString& section, const QString& key, const QDate& value) {
  // An invalid date is stored as an empty value, so the key still exists but ReadDate() returns
  // its default.
  WriteString(section, key, value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindLine(section, key) != nullptr;
}

QStringList TIniFile::ReadSections() const {
  QStringList out;
  for (std::size_t i = 1; i < sections_.size(); ++i) out << sections_[i].name;
  return out;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList out;
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (!l.key.isEmpty()) out << l.key;
  return out;
}

void TIniFile::EraseSection(const QString& section) {
  Section* s = FindSection(section);
  if (!s) return;
  // The distance from the first element is the section's index. Its comments and blank lines go
  // with it.
  sections_.erase(sections_.begin() + (s - sections_.data()));
  Changed();
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  Section* s = FindSection(section);
  if (!s) return;
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
    if (!it->key.isEmpty() && SameName(it->key, key)) {
      // erase() invalidates the iterator, so the loop must be left here.
      s->lines.erase(it);
      Changed();
      return;
    }
  }
}

void TIniFile::Changed() {
  if (mode_ == WriteMode::Immediate) UpdateFile();
}

namespace {
// A static inside a function is built on first use, so it is ready even when called during the
// start-up of other static objects.
QString& SkippedFolder() {
  static QString folder;
  return folder;
}

// The reason a save failed, in the user's words.
std::string SaveFailure(const QString& fileName) {
  const QFileInfo file(fileName);
  if (file.exists() && (!file.isFile() || !file.isWritable())) return "el fichero no admite escritura";
  if (!QFileInfo(file.absolutePath()).isWritable()) return "la carpeta no admite escritura";
  return "error de escritura en el disco";
}
}  // namespace

void TIniFile::SkipSavesUnder(const QString& folder) {
  // The closing slash keeps "/data/app" from also matching files in "/data/app2".
  SkippedFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath() + u'/';
}

void TIniFile::UpdateFile() {
  // Leaves before the folder is created or the file touched; the changes stay in memory and the
  // caller gets no error.
  if (!SkippedFolder().isEmpty() && QFileInfo(fileName_).absoluteFilePath().startsWith(SkippedFolder())) return;
  QString text;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (i > 0) text += u'[' + s.name + QStringLiteral("]\n");
    // A line without a key holds its raw text in value and is written as it was read, without
    // quoting.
    for (const Line& l : s.lines) text += (l.key.isEmpty() ? l.value : l.key + u'=' + EncodeValue(l.value)) + u'\n';
  }
  const QFileInfo info(fileName_);
  if (!QDir().mkpath(info.absolutePath()))
    throw EIniError("No se puede crear la carpeta de " + fileName_.toStdString());
  QSaveFile out(fileName_);
  // The steps run in order and stop at the first failure. Until commit() succeeds the text is in a
  // temporary file, so the old settings remain.
  if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
    throw EIniError("No se puede guardar el fichero de configuración " + fileName_.toStdString() + ": " +
                   SaveFailure(fileName_) + ".");
}

}  // namespace platform
