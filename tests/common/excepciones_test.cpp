/*
 * Checks the path of an error from a caught exception to the user: classification, an optional
 * filter, the message box and one line in the log file. The handler keeps its state in static
 * members, namely the log path, the installed classifier and filter, and the last error kept. The
 * fixture therefore points the log at a temporary folder before each test and undoes the lot
 * afterwards. Procesar does the whole path in one call, while Registrar only keeps the error until
 * Mostrar is called.
 */
#include "common/excepciones.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <system_error>

#include "common/mensajes.h"

using namespace common;

namespace {

// A custom exception with a code and a text of two lines, so the tests can follow both into the
// message and the log.
struct FakeEngineError : std::runtime_error {
  explicit FakeEngineError(int c) : std::runtime_error("Registro bloqueado\npor otro usuario"), code(c) {}
  int code;
};

class ExcepcionesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    tExcepcion::EstablecerRutaRegistro(dir_.filePath("GarventoMU_Errores.txt"));
  }
  // These settings outlive the fixture, so one left behind would reach the next test, and the log
  // path would point into a folder already removed.
  void TearDown() override {
    tExcepcion::EstablecerRutaRegistro(QString());
    tExcepcion::InstalarClasificador({});
    tExcepcion::InstalarPreFiltro({});
    tExcepcion::Limpiar();
  }
  QStringList LogLines() const {
    QFile f(tExcepcion::RutaRegistro());
    // A log that was never created counts as having no lines, which is how the tests see that
    // nothing was written.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QTemporaryDir dir_;
};

// The exception is stored with the type E of the argument, so rethrowing it reaches the handlers
// for that exact type.
template <class E>
std::exception_ptr Ptr(E e) { return std::make_exception_ptr(e); }

TEST_F(ExcepcionesTest, ClassifiesStandardExceptions) {
  struct Case { std::exception_ptr e; ClaseError clase; int codigo; };
  // Only the system error brings a code here. The last row throws a plain int: something not
  // derived from std::exception must still be classed and given a text.
  const Case cases[] = {
      {Ptr(std::bad_alloc()), ClaseError::Memoria, 0},
      {Ptr(std::system_error(ENOENT, std::generic_category(), "abrir")), ClaseError::Sistema, ENOENT},
      {Ptr(std::invalid_argument("'31/02/2024' no es una fecha")), ClaseError::Conversion, 0},
      {Ptr(std::runtime_error("otro")), ClaseError::Otro, 0},
      {Ptr(42), ClaseError::Otro, 0}};
  for (const Case& c : cases) {
    const TErrorClasificado r = tExcepcion::Clasificar(c.e);
    EXPECT_EQ(r.clase, c.clase);
    EXPECT_EQ(r.codigo, c.codigo);
    EXPECT_FALSE(tExcepcion::TextoError(r).isEmpty());
  }
}

TEST_F(ExcepcionesTest, ProcesarShowsUserTextFirstAndAppendsOneLogLine) {
  // A classifier finds the type by rethrowing. Returning true means it filled in the result;
  // returning false leaves the exception to the standard classification, as happens with the
  // second error below.
  tExcepcion::InstalarClasificador([](std::exception_ptr p, TErrorClasificado& r) {
    try {
      std::rethrow_exception(p);
    } catch (const FakeEngineError& e) {
      r.clase = ClaseError::Motor;
      r.codigo = e.code;
      r.mensaje = QString::fromUtf8(e.what());
      return true;
    } catch (...) {
      return false;
    }
  });
  TRespuestasSimuladas answers;
  tExcepcion::Procesar(Ptr(FakeEngineError(10258)), QStringLiteral("Error al intentar AÑADIR registro."));
  tExcepcion::Procesar(Ptr(std::runtime_error("segundo")), QString());
  // Once processed, the error is not kept, so a later Mostrar would have nothing to show.
  EXPECT_FALSE(tExcepcion::HayError());

  ASSERT_EQ(answers.Mostrados().size(), 2u);
  const TDialogoMostrado& d = answers.Mostrados()[0];
  EXPECT_EQ(d.tipo, TipoMensaje::Error);
  EXPECT_TRUE(d.texto.startsWith(QStringLiteral("Error al intentar AÑADIR registro.\n"))) << d.texto.toStdString();
  EXPECT_TRUE(d.texto.contains("10258"));

  const QStringList lines = LogLines();
  ASSERT_EQ(lines.size(), 2);
  const QStringList f = lines[0].split(" | ");
  // The fields are time, user text, class with code, and message. A user text or message holding "
  // | " would change this count.
  ASSERT_EQ(f.size(), 4) << lines[0].toStdString();
  EXPECT_TRUE(QDateTime::fromString(f[0], "dd/MM/yyyy HH:mm:ss").isValid());
  EXPECT_EQ(f[1], QStringLiteral("Error al intentar AÑADIR registro."));
  EXPECT_EQ(f[2], "Motor 10258");
  // The line break in the message is written as " / ", which keeps each error on one line of the
  // log.
  EXPECT_EQ(f[3], "Registro bloqueado / por otro usuario");
  // Without a code the class stands alone: "Otro" and not "Otro 0".
  EXPECT_TRUE(lines[1].endsWith("| Otro | segundo"));
}

TEST_F(ExcepcionesTest, RegistrarKeepsUntilMostrarAndLimpiar) {
  TRespuestasSimuladas answers;
  // Keeps the error without showing or logging it; both happen in Mostrar.
  tExcepcion::Registrar(Ptr(std::runtime_error("x")), "Error al intentar EDITAR registro.");
  EXPECT_TRUE(tExcepcion::HayError());
  EXPECT_TRUE(answers.Mostrados().empty());
  EXPECT_TRUE(LogLines().isEmpty());
  tExcepcion::Mostrar();
  EXPECT_EQ(answers.Mostrados().size(), 1u);
  EXPECT_EQ(LogLines().size(), 1);
  tExcepcion::Limpiar();
  EXPECT_FALSE(tExcepcion::HayError());
  tExcepcion::Mostrar();  // nothing kept: nothing shown
  EXPECT_EQ(answers.Mostrados().size(), 1u);
}

TEST_F(ExcepcionesTest, PreFilterTakesOverAnError) {
  TRespuestasSimuladas answers;
  // Returning true takes the error over, so it is neither shown nor logged; for "otra" the filter
  // returns false and the message appears as usual.
  tExcepcion::InstalarPreFiltro([](const TErrorClasificado& e) { return e.mensaje == "conexion perdida"; });
  tExcepcion::Procesar(Ptr(std::runtime_error("conexion perdida")), "");
  EXPECT_TRUE(answers.Mostrados().empty());
  EXPECT_TRUE(LogLines().isEmpty());
  tExcepcion::Procesar(Ptr(std::runtime_error("otra")), "");
  EXPECT_EQ(answers.Mostrados().size(), 1u);
}

TEST_F(ExcepcionesTest, AnErrorShownAlreadyIsNeitherShownNorLoggedAgain) {
  TRespuestasSimuladas answers;
  // The exception's type alone silences it, even though a user text is given.
  tExcepcion::Procesar(Ptr(EYaMostrado("ya visto")), "otra vez");
  EXPECT_TRUE(answers.Mostrados().empty());
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_FALSE(tExcepcion::HayError());
}

TEST_F(ExcepcionesTest, UnwritableLogDoesNotStopTheMessage) {
  // The folders in this path do not exist, so the log cannot be opened; the user must still get
  // the message and no second exception may come out.
  tExcepcion::EstablecerRutaRegistro(dir_.filePath("no/existe/log.txt"));
  TRespuestasSimuladas answers;
  EXPECT_NO_THROW(tExcepcion::Procesar(Ptr(std::runtime_error("x")), ""));
  EXPECT_EQ(answers.Mostrados().size(), 1u);
}

TEST_F(ExcepcionesTest, ProtectedDeliveryCatchesEscapingExceptions) {
  TRespuestasSimuladas answers;
  EXPECT_TRUE(EjecutarProtegido([] { return true; }));
  // An exception is turned into a false result after being shown and logged, so it does not travel
  // on into the caller's event loop.
  EXPECT_FALSE(EjecutarProtegido([]() -> bool { throw std::runtime_error("en un evento"); }));
  ASSERT_EQ(answers.Mostrados().size(), 1u);
  EXPECT_TRUE(answers.Mostrados()[0].texto.contains("en un evento"));
  EXPECT_EQ(LogLines().size(), 1);
}

TEST_F(ExcepcionesTest, DefaultLogIsNamedAfterTheProgram) {
  // An empty path brings back the default log, beside the program.
  tExcepcion::EstablecerRutaRegistro(QString());
  EXPECT_TRUE(tExcepcion::RutaRegistro().endsWith("_Errores.txt"));
  EXPECT_TRUE(tExcepcion::RutaRegistro().startsWith(QCoreApplication::applicationDirPath()));
}

}  // namespace
