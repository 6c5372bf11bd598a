/*
 * Writes settings through TIniFile into a temporary folder and reads them back, often with a
 * second object, so that the file is checked and not the writer's memory. By default a write
 * reaches the file at once; in Deferred mode it waits for UpdateFile(). Sections and keys are
 * found whatever their case, and a value that is missing or does not convert gives the caller's
 * default. Names or values that cannot be stored, and files that cannot be loaded or saved, throw
 * EIniError.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <limits>

using platform::EIniError;
using platform::TIniFile;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name = QStringLiteral("Config.ini")) const { return dir_.filePath(name); }
  // The file is closed when f goes out of scope, so the bytes can be read by others once this
  // returns.
  void WriteRaw(const QByteArray& bytes) {
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file that cannot be opened gives an empty array, just as an empty file does.
  QByteArray ReadRaw() const {
    QFile f(Path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST_F(IniFileTest, TypedValuesRoundTripThroughTheFile) {
  {
    TIniFile ini(Path());
    ini.WriteString("ConexionRed", "Servidor", QStringLiteral("camión del Año"));
    ini.WriteString("ConexionRed", "Relleno", "  dos espacios  ");
    ini.WriteInteger("FiltroMatri", "CodEmpresa", -42);
    ini.WriteBool("FiltroMatri", "Activo", true);
    ini.WriteFloat("Panel", "Ancho", 1234.5678);
    ini.WriteDate("EntraCombus", "FechaDel", QDate(2024, 2, 29));
    // An invalid date is stored as an empty value. The key then exists, so ReadString gives "" and
    // not its default, while ReadDate cannot convert it and gives 1/1/2000.
    ini.WriteDate("EntraCombus", "FechaAl", QDate());
  }
  const TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("conexionred", "SERVIDOR", "x"), QStringLiteral("camión del Año"));
  EXPECT_EQ(ini.ReadString("ConexionRed", "Relleno", "x"), "  dos espacios  ");
  EXPECT_EQ(ini.ReadInteger("FILTROMATRI", "codempresa", 0), -42);
  EXPECT_TRUE(ini.ReadBool("FiltroMatri", "Activo", false));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Panel", "Ancho", 0), 1234.5678);
  EXPECT_EQ(ini.ReadDate("EntraCombus", "FechaDel", QDate()), QDate(2024, 2, 29));
  EXPECT_EQ(ini.ReadString("EntraCombus", "FechaAl", "x"), "");
  EXPECT_EQ(ini.ReadDate("EntraCombus", "FechaAl", QDate(2000, 1, 1)), QDate(2000, 1, 1));
  EXPECT_TRUE(ReadRaw().contains("FechaDel=29/02/2024"));
  EXPECT_TRUE(ReadRaw().contains(QStringLiteral("camión").toUtf8()));
}

TEST_F(IniFileTest, MissingOrUnconvertibleValuesGiveTheDefault) {
  WriteRaw("[S]\nTexto=abc\nHex=$1F\nHex2=0x10\nComa=3,25\nBool=True\nFecha=31/02/2024\nGrande=99999999999\n");
  const TIniFile ini(Path());
  // $1F and 0x10 are both read as hexadecimal: 1*16+15 = 31 and 16. 99999999999 does not fit an
  // int, so it gives the default instead of a cut number.
  struct Case { const char* key; int def; int want; } ints[] = {
      {"Texto", 7, 7}, {"Hex", 0, 31}, {"Hex2", 0, 16}, {"Falta", 5, 5}, {"Grande", -1, -1}};
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("S", c.key, c.def), c.want) << c.key;
  EXPECT_EQ(ini.ReadInteger("NoSection", "Hex", 9), 9);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Coma", 0), 3.25);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Texto", 1.5), 1.5);
  EXPECT_TRUE(ini.ReadBool("S", "Bool", false));
  EXPECT_FALSE(ini.ReadBool("S", "Texto", false));
  // February has no day 31: the date is refused, not carried over into March.
  EXPECT_EQ(ini.ReadDate("S", "Fecha", QDate(1, 1, 1)), QDate(1, 1, 1));
}

TEST_F(IniFileTest, Windows1252FileIsReadAndRewrittenAsUtf8) {
  // In Windows-1252 E1 is á and 80 is €. These bytes are not valid UTF-8, where E1 would need two
  // continuation bytes after it and an n follows.
  WriteRaw("[Conductores]\r\nSCargo=Mec\xe1nico \x80\r\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("Conductores", "SCargo", ""), QStringLiteral("Mecánico €"));
  // Writing one key saves the whole file, so the value that was not touched has to come out as
  // UTF-8 too.
  ini.WriteInteger("Conductores", "Empresa", 3);
  const TIniFile again(Path());
  EXPECT_EQ(again.ReadString("Conductores", "SCargo", ""), QStringLiteral("Mecánico €"));
  EXPECT_TRUE(ReadRaw().contains(QStringLiteral("Mecánico €").toUtf8()));
}

TEST_F(IniFileTest, CommentsOrderAndFirstSpellingSurviveEdits) {
  // [Uno] and [uno] are one section in two blocks: it is listed once, with the first spelling, and
  // has the keys of both.
  WriteRaw("; cabecera\n[Uno]\nA=1\n\n[Dos]\nB=2\n[uno]\nC=3\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadSections(), (QStringList{"Uno", "Dos"}));
  EXPECT_EQ(ini.ReadSection("UNO"), (QStringList{"A", "C"}));
  // The value changes in its place and the key keeps its spelling, so the line becomes A=10 and
  // not a=10.
  ini.WriteString("UNO", "a", "10");
  ini.WriteString("Tres", "D", "4");
  ini.DeleteKey("dos", "b");
  // Deleting the only key leaves an empty section, which still exists until it is erased.
  EXPECT_TRUE(ini.SectionExists("Dos"));
  EXPECT_FALSE(ini.ValueExists("Dos", "B"));
  ini.EraseSection("DOS");
  const QString text = QString::fromUtf8(ReadRaw());
  EXPECT_TRUE(text.startsWith("; cabecera\n[Uno]\nA=10\n")) << text.toStdString();
  EXPECT_FALSE(text.contains("[Dos]"));
  EXPECT_EQ(TIniFile(Path()).ReadSections(), (QStringList{"Uno", "Tres"}));
}

TEST_F(IniFileTest, DeferredModeWritesOnlyOnUpdateFile) {
  // The folder DatosLocales does not exist yet, so the save has to create it.
  TIniFile ini(QDir(dir_.path()).filePath("DatosLocales/Config.ini"), TIniFile::WriteMode::Deferred);
  ini.WriteInteger("S", "K", 1);
  EXPECT_FALSE(QFile::exists(ini.FileName()));
  EXPECT_EQ(ini.ReadInteger("S", "K", 0), 1);
  ini.UpdateFile();
  EXPECT_EQ(TIniFile(ini.FileName()).ReadInteger("s", "k", 0), 1);
}

TEST_F(IniFileTest, UnstorableNamesAndValuesAreRejectedWithoutChanges) {
  TIniFile ini(Path());
  ini.WriteString("S", "K", "bien");
  const QByteArray before = ReadRaw();
  EXPECT_THROW(ini.WriteString("S", "K", "dos\nlineas"), EIniError);
  // Written out, this would be K=V=x, which reads back as key K with another value. In the same
  // way a line break or a ] would change how the file is divided.
  EXPECT_THROW(ini.WriteString("S", "K=V", "x"), EIniError);
  EXPECT_THROW(ini.WriteString("S]x", "K", "x"), EIniError);
  EXPECT_THROW(ini.WriteString("", "K", "x"), EIniError);
  EXPECT_THROW(ini.WriteString("S", " ", "x"), EIniError);
  EXPECT_THROW(ini.WriteFloat("S", "F", std::numeric_limits<double>::infinity()), EIniError);
  EXPECT_EQ(ReadRaw(), before);
  // A refused write must leave the value in memory alone as well, or the next save would store it.
  EXPECT_EQ(ini.ReadString("S", "K", ""), "bien");
}

TEST_F(IniFileTest, SaveFailureIsReportedAndKeepsTheOldFile) {
  // A plain file where the settings folder should be.
  WriteRaw("no soy una carpeta");
  // Deferred, so that WriteString does not save and the failure comes from UpdateFile(), where it
  // is expected.
  TIniFile ini(Path() + "/Config.ini", TIniFile::WriteMode::Deferred);
  ini.WriteString("S", "K", "v");
  EXPECT_THROW(ini.UpdateFile(), EIniError);
  EXPECT_EQ(ReadRaw(), "no soy una carpeta");
}

TEST_F(IniFileTest, FailuresGiveTheirReasonInSpanishAndSkippedFoldersAreNotWritten) {
  // A folder where the file should be: neither read nor saved.
  QTemporaryDir temporal;
  ASSERT_TRUE(temporal.isValid());
  const QString carpeta = temporal.path();
  ASSERT_TRUE(QDir().mkpath(carpeta + "/Config.ini"));
  try {
    TIniFile ini(carpeta + "/Config.ini");
    ADD_FAILURE() << "read a folder";
  } catch (const EIniError& e) {
    EXPECT_NE(std::string(e.what()).find("no es un fichero."), std::string::npos) << e.what();
  }
  // Under a skipped folder a save does nothing; elsewhere it saves.
  TIniFile::SkipSavesUnder(carpeta);
  TIniFile(carpeta + "/Otro.ini").WriteString("S", "K", "v");
  EXPECT_FALSE(QFileInfo::exists(carpeta + "/Otro.ini"));
  TIniFile::SkipSavesUnder(QString());
  TIniFile(carpeta + "/Otro.ini").WriteString("S", "K", "v");
  EXPECT_EQ(TIniFile(carpeta + "/Otro.ini").ReadString("S", "K", ""), "v");
}

}  // namespace
