/*
 * Checks small helpers for SQL conditions, dates, durations, letter case, IP addresses, files and
 * program launching, mostly by comparing exact results for literal inputs. Date tests pass their
 * reference day explicitly, so the results do not depend on the day they run. File tests share a
 * fixture with a temporary folder, which they fill before calling the function under test.
 * Launches are caught by a recorder installed for one scope, so its list shows what would have
 * been opened.
 */
#include "common/util_sistema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/desktop.h"

using namespace common;

namespace {

TEST(UtilSistema, ConditionTextHelpers) {
  QString w;
  // The text is extended in place and its content decides the connector: an empty text gets "
  // Where ", one that already holds a condition gets " and ". A caller can therefore add
  // conditions without tracking which comes first.
  AnadirWhere(w);
  EXPECT_EQ(w, " Where ");
  w += "A = 1";
  AnadirWhere(w);
  EXPECT_EQ(w, " Where A = 1 and ");
  QString a, o;
  AnadirAnd(a);
  AnadirOr(o);
  // Nothing is added to an empty text, otherwise a condition would begin with a dangling
  // connector.
  EXPECT_EQ(a, "");
  EXPECT_EQ(o, "");
  a = "X";
  o = "Y";
  AnadirAnd(a);
  AnadirOr(o);
  EXPECT_EQ(a, "X and ");
  EXPECT_EQ(o, "Y or ");
}

TEST(UtilSistema, FechaSqlPadsAndMapsDayZero) {
  EXPECT_EQ(FechaSql(QDate(2024, 3, 5)), "2024-03-05");
  EXPECT_EQ(FechaSql(QDate(987, 12, 31)), "0987-12-31");
  // An invalid date does not give an empty string but day zero, 1899-12-30, so the result is still
  // a well-formed date for a query.
  EXPECT_EQ(FechaSql(QDate()), "1899-12-30");
  EXPECT_EQ(FechaSql(QDateTime(QDate(2024, 1, 2), QTime(23, 59))), "2024-01-02");
}

TEST(UtilSistema, DayAndYearCounts) {
  EXPECT_EQ(DiasEntre(QDate(2024, 2, 28), QDate(2024, 3, 1)), 2);
  EXPECT_EQ(DiasEntre(QDate(2024, 3, 1), QDate(2024, 2, 28)), -2);
  // Calendar days are counted, not elapsed hours: these moments are two minutes apart but fall on
  // different dates, so the result is 1.
  EXPECT_EQ(DiasEntre(QDateTime(QDate(2024, 1, 1), QTime(23, 59)), QDateTime(QDate(2024, 1, 2), QTime(0, 1))), 1);
  // Only completed years count: from 10 May 2000 to 9 May 2024 gives 23, and one day later gives
  // 24. When the second date is the earlier one the result is 0, not a negative number.
  struct Case { QDate a, b; int want; } years[] = {
      {{2000, 5, 10}, {2024, 5, 9}, 23}, {{2000, 5, 10}, {2024, 5, 10}, 24},
      {{2000, 5, 10}, {2000, 12, 31}, 0}, {{2024, 5, 10}, {2000, 5, 10}, 0}};
  for (const auto& c : years) EXPECT_EQ(AniosEntre(c.a, c.b), c.want) << c.a.toString().toStdString();
  EXPECT_EQ(AnioDeFecha(QDate(1999, 7, 1)), 1999);
}

// The two readings of a pair of dates: the days from a to b (DiasEntre, b - a)
// and the days left until a date (DiasRestantes, date - reference).
TEST(UtilSistema, DaysBetweenAndDaysLeftReadOppositeWays) {
  struct Caso {
    QDate a, b;
    int entre, restantes;
  } casos[] = {{QDate(2026, 3, 20), QDate(2026, 3, 16), -4, 4},   // a date still ahead of today
               {QDate(2026, 3, 16), QDate(2026, 3, 16), 0, 0},    // due today
               {QDate(2026, 3, 10), QDate(2026, 3, 16), 6, -6},   // passed six days ago
               {QDate(2024, 3, 1), QDate(2024, 2, 28), -2, 2}};   // across a leap day
  // Both functions receive the dates in the same order, so using one in place of the other
  // compiles and merely flips the sign. The case with equal dates cannot reveal such a swap; the
  // other three can.
  for (const Caso& c : casos) {
    EXPECT_EQ(DiasEntre(c.a, c.b), c.entre);
    EXPECT_EQ(DiasRestantes(c.a, c.b), c.restantes);
  }
}

TEST(UtilSistema, TextoPlazoWords) {
  const QDate ref(2024, 6, 10);
  // The offset is added to ref: a positive one is still to come ("falta"), a negative one has
  // passed ("hace"), and zero is today. One day takes the singular forms, and cap changes just the
  // first letter.
  struct Case { int offset; bool cap; const char* want; } cases[] = {
      {0, false, "hoy"}, {0, true, "Hoy"}, {1, false, "falta 1 día"}, {5, true, "Faltan 5 días"},
      {-1, false, "hace 1 día"}, {-30, false, "hace 30 días"}};
  for (const auto& c : cases) {
    QString t;
    TextoPlazo(c.cap, t, ref, ref.addDays(c.offset));
    EXPECT_EQ(t, QString::fromUtf8(c.want));
  }
}

TEST(UtilSistema, TextoDuracionYearsAndMonths) {
  // Months are counted by calendar month, not by days: 30 June to 1 July is already "1 mes", while
  // 1 June to 30 June is less than one. December 2023 to February 2025 gives 14 months, shown as 1
  // year and 2 months. If the first date is the earlier one, the same wording gets a leading minus
  // sign.
  struct Case { QDate later, earlier; const char* want; } cases[] = {
      {{2024, 6, 30}, {2024, 6, 1}, "Menos de 1 mes"}, {{2024, 7, 1}, {2024, 6, 30}, "1 mes"},
      {{2024, 6, 1}, {2024, 6, 30}, "- Menos de 1 mes"},
      {{2024, 11, 1}, {2024, 6, 1}, "5 meses"},        {{2025, 6, 1}, {2024, 6, 1}, "1 año"},
      {{2027, 8, 1}, {2024, 6, 1}, "3 años y 2 meses"}, {{2025, 2, 1}, {2023, 12, 1}, "1 año y 2 meses"},
      {{2024, 6, 1}, {2025, 7, 1}, "- 1 año y 1 mes"}};
  for (const auto& c : cases) EXPECT_EQ(TextoDuracion(c.later, c.earlier), QString::fromUtf8(c.want));
}

TEST(UtilSistema, DateTexts) {
  EXPECT_TRUE(FechaEnBlanco(""));
  // An input mask with nothing typed still holds its separators, with spaces or underscores as
  // filler, and must count as blank too.
  EXPECT_TRUE(FechaEnBlanco("  /  /    "));
  EXPECT_TRUE(FechaEnBlanco("__/__/____"));
  EXPECT_FALSE(FechaEnBlanco("01/01/2024"));
  EXPECT_EQ(NombreMesFecha(QDate(2024, 9, 1), true), "Septiembre");
  EXPECT_EQ(NombreMesFecha(QDate(2024, 1, 1), false), "enero");
  EXPECT_EQ(FechaTextoCorto(QDate(2024, 1, 5)), "5-Ene-2024");
  // The second argument puts the month before the day; the day is not padded in either order.
  EXPECT_EQ(FechaTextoCorto(QDate(2024, 12, 25), true), "Dic-25-2024");
}

TEST(UtilSistema, TextHelpers) {
  // Accented letters and ñ must change case as well, which a conversion limited to ASCII would
  // leave untouched.
  EXPECT_EQ(MayusculasAcentos(QStringLiteral("camión año")), QStringLiteral("CAMIÓN AÑO"));
  EXPECT_EQ(MinusculasAcentos(QStringLiteral("ÁÉÍÑÓÚ")), QStringLiteral("áéíñóú"));
  EXPECT_EQ(PrimeraMayuscula(QStringLiteral("ñandú")), QStringLiteral("Ñandú"));
  // The letter depends on the number modulo 23: 12345678 leaves 14, which stands for Z. The values
  // 0 and 22 are the first and last possible remainders.
  EXPECT_EQ(LetraNif(12345678), QChar('Z'));
  EXPECT_EQ(LetraNif(0), QChar('T'));
  EXPECT_EQ(LetraNif(22), QChar('E'));
}

TEST(UtilSistema, IpAddressTexts) {
  // Each part is padded to three digits. The all-zero address becomes empty text, and input that
  // is not a valid address, such as a host name or a part of 256, comes back unchanged.
  EXPECT_EQ(FormatearIp("192.168.1.5"), "192.168.001.005");
  EXPECT_EQ(FormatearIp("0.0.0.0"), "");
  EXPECT_EQ(FormatearIp("servidor"), "servidor");
  EXPECT_EQ(FormatearIp("1.2.3.256"), "1.2.3.256");
  EXPECT_EQ(NormalizarIp("192.168.001.005"), "192.168.1.5");
  EXPECT_EQ(NormalizarIp(""), "");
  EXPECT_EQ(NormalizarIp("1.2.3"), "1.2.3");
  // Normalizing must undo the padding, so an address survives the round trip.
  EXPECT_EQ(NormalizarIp(FormatearIp("10.0.20.3")), "10.0.20.3");
}

class UtilFicheros : public ::testing::Test {
 protected:
  // Creates or overwrites a file in the test's folder; the QFile destructor closes it. A failed
  // ASSERT here leaves only this helper, so the calling test would still go on.
  void Touch(const QString& name, const QByteArray& data = "x") {
    QFile f(QDir(dir_.path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  // Googletest builds a new fixture for each test, so no test sees files left by another; the
  // folder is deleted with its contents on destruction.
  QTemporaryDir dir_;
};

TEST_F(UtilFicheros, PathsJoinOnce) {
  EXPECT_EQ(UnirRuta("/opt/garvento/", "Datos"), "/opt/garvento/Datos");
  // Outer spaces are trimmed, doubled slashes collapse into one and backslashes become slashes.
  EXPECT_EQ(UnirRuta(" /opt//garvento ", "DatosLocales\\Config.ini"), "/opt/garvento/DatosLocales/Config.ini");
  EXPECT_TRUE(QDir::isAbsolutePath(UnirRuta("rel", "a.txt")));
  EXPECT_FALSE(DirectorioPrograma().endsWith('/'));
}

TEST_F(UtilFicheros, ListCopyAndDeleteByMask) {
  Touch("UNO.DAT");
  Touch("dos.dat");
  Touch("tres.IDX");
  Touch("CAMIÓN.PK");
  // A folder whose name fits the *.dat mask, to prove that files and folders are told apart.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub.dat"));
  QStringList l;
  // These flags ask for bare names with extension and no folders. The mask ignores case, and so
  // does the order, since "dos.dat" comes before "UNO.DAT". The opposite flags below give full
  // paths, drop the extension of files and include the folder, which keeps its whole name.
  ListarFicheros(dir_.filePath("*.dat"), l, false, true, false);
  EXPECT_EQ(l, (QStringList{"dos.dat", "UNO.DAT"}));
  l.clear();
  ListarFicheros(dir_.filePath("*.dat"), l, true, false, true);
  EXPECT_EQ(l, (QStringList{dir_.filePath("dos"), dir_.filePath("sub.dat"), dir_.filePath("UNO")}));

  // Neither level of this path exists yet, so the copy has to create both. The count of 2 covers
  // files only: sub.dat matches the mask but is not copied.
  const QString dest = dir_.filePath("copia/nueva");
  Touch("existing_marker");
  EXPECT_EQ(CopiarFicheros(dir_.path(), "*.DAT", dest), 2);
  EXPECT_EQ(CopiarFicheros(dir_.path(), "*.DAT", dest), 2);  // overwrites
  EXPECT_EQ(CopiarFicheros(dir_.path(), "*.zzz", dest), 0);
  EXPECT_EQ(QDir(dest).entryList(QDir::Files).size(), 2);

  EXPECT_EQ(BorrarFicheros(dir_.path(), "*.??K", false), 0);
  EXPECT_EQ(BorrarFicheros(dir_.path(), "*.?K", false), 1);
  EXPECT_EQ(BorrarFicheros(dir_.path(), "*.dat", false), 2);
  EXPECT_TRUE(QFileInfo(dir_.filePath("sub.dat")).isDir());  // folders are never deleted
  EXPECT_TRUE(QFile::exists(dir_.filePath("tres.IDX")));
  EXPECT_TRUE(UnidadPreparada(dir_.path()));
  EXPECT_FALSE(UnidadPreparada(dir_.filePath("falta")));
}

TEST_F(UtilFicheros, AbrirDocumentoGoesThroughTheLauncher) {
  // The recorder is declared before the scope that uses it, so it is destroyed after that scope
  // has ended.
  platform::TRecordingLauncher rec;
  platform::TScopedDesktopLauncher scope(rec);
  Touch(QStringLiteral("informe año.pdf"));
  EXPECT_TRUE(AbrirDocumento(dir_.filePath(QStringLiteral("informe año.pdf"))));
  EXPECT_TRUE(AbrirDocumento(dir_.path()));
  EXPECT_FALSE(AbrirDocumento(dir_.filePath("no_existe.pdf")));
  EXPECT_TRUE(AbrirDocumento("www.example.com"));
  // Refused addresses must not reach the launcher at all. Together with the missing file they make
  // three refusals in seven calls, hence four recorded launches.
  EXPECT_FALSE(platform::OpenWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(platform::OpenWebAddress("javascript:alert(1)"));
  EXPECT_TRUE(platform::OpenWebAddress("soporte@example.com"));
  ASSERT_EQ(rec.launched.size(), 4u);
  EXPECT_EQ(rec.launched[0].toLocalFile(), dir_.filePath(QStringLiteral("informe año.pdf")));
  EXPECT_EQ(rec.launched[1].toLocalFile(), dir_.path());
  EXPECT_EQ(rec.launched[2].toString(), "http://www.example.com");
  EXPECT_EQ(rec.launched[3].scheme(), "mailto");
}

TEST(UtilSistemaDesktop, HeadlessRunLaunchesNothing) {
  // No launcher installed: the offscreen test run must not start programs.
  EXPECT_FALSE(platform::DesktopLauncher().Launch(QUrl("http://example.com")));
}

}  // namespace

namespace {

TEST(UtilSistema, EsIpValidaTakesFourNumbersUpTo255) {
  struct TCaso {
    const char* ip;
    bool valida;
  };
  // Leading zeros and spaces around the inner parts are accepted, but not a space after the last
  // number. Signs, empty parts, letters and any count other than four are refused.
  const TCaso casos[] = {{"192.168.1.5", true},   {"192.168.001.005", true}, {" 10. 0 . 0. 1", true},
                         {"0.0.0.0", true},       {"256.1.1.1", false},      {"1.2.3", false},
                         {"1.2.3.4.5", false},    {"a.b.c.d", false},        {"1.2.3.4 ", false},
                         {"1.-2.3.4", false},     {"1..3.4", false},         {"", false},
                         {"300.1.1.1", false},    {"1.2.3.+4", false}};
  for (const TCaso& caso : casos) EXPECT_EQ(EsIpValida(caso.ip), caso.valida) << caso.ip;
}

TEST(UtilSistema, FechaLargaCambiarBitYFicheros) {
  EXPECT_EQ(FechaLarga(QDate(2004, 6, 17)), "17 de Junio de 2004");
  EXPECT_EQ(FechaLarga(QDate(2004, 6, 17), true), "Junio 17 de 2004");
  EXPECT_EQ(FechaLarga(QDate()), "");
  std::uint8_t valor = 0;
  // Setting bits 0, 1 and 3 gives 1 + 2 + 8 = 11. Clearing bit 1 then leaves 9, and bit 9, which
  // lies outside an 8-bit value, must change nothing.
  for (int bit : {0, 1, 3}) CambiarBit(valor, bit, true);
  EXPECT_EQ(valor, 11);
  CambiarBit(valor, 1, false);
  CambiarBit(valor, 9, true);
  EXPECT_EQ(valor, 9);
  EXPECT_TRUE(FicheroExiste(QDir::tempPath()));
  EXPECT_FALSE(FicheroExiste(QDir::tempPath() + "/no_existe_garvento_12345"));
  EXPECT_FALSE(FicheroExiste(""));
  EXPECT_FALSE(NombrePrograma(false).isEmpty());
  EXPECT_TRUE(NombrePrograma(true).startsWith(NombrePrograma(false)));
}

}  // namespace
