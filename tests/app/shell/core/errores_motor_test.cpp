// The engine's errors as the user reads them: one Spanish sentence per
// common cause with the code, the engine's own words kept for the log; the
// connection dialog's address check.
#include <gtest/gtest.h>

#include "app/shell/direccion_servidor.h"
#include "app/shell/errores_motor.h"
#include "engine/core/errors.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

// Checks how engine error codes become Spanish sentences and how the connection dialog's address
// is validated. CausaErrorMotor gives a sentence for the common codes and an empty text for the
// rest; with the classifier installed, the error dialog shows that sentence with the code while
// the log keeps the engine's wording. RevisarDireccionServidor returns the field at fault, or
// none, with a text, and DestinoServidor builds the host and port shown to the user.
TEST(CausaErrorMotor, CommonCausesGetASpanishSentenceAndOtherCodesNone) {
  const struct {
    int codigo;
    const char* frase;
  } casos[] = {
      {11287, "no acepta el usuario o la contraseña"},
      {11288, "no tiene permiso"},
      {10498, "La clave de las tablas no es correcta."},
      {11013, "bloqueados por otro puesto de trabajo"},
      {10241, "bloqueados por otro puesto de trabajo"},
      {10258, "bloqueados por otro puesto de trabajo"},
      {9218, "No se puede escribir"},
      {11280, "No se puede contactar con el servidor de datos"},
      {11276, "No se puede contactar con el servidor de datos"},
  };
  for (const auto& c : casos)
    EXPECT_TRUE(CausaErrorMotor(c.codigo).contains(QString::fromUtf8(c.frase)))
        << c.codigo << ": " << CausaErrorMotor(c.codigo).toStdString();
  for (int codigo : {9729, 8710, 11949, 0}) EXPECT_TRUE(CausaErrorMotor(codigo).isEmpty()) << codigo;
}

class ErroresMotorTest : public testing::ShellTest {};

TEST_F(ErroresMotorTest, TheUserReadsSpanishWithTheCodeAndTheLogKeepsTheEngineWords) {
  // Must come before the errors are processed, as it supplies the Spanish cause for the dialog.
  InstalarClasificadorMotor();
  // The exception is wrapped without being thrown, so the handler is tested alone.
  common::tExcepcion::Procesar(std::make_exception_ptr(engine::EEngineError(11013)), QString());
  // A code of no common cause keeps the engine's text.
  common::tExcepcion::Procesar(std::make_exception_ptr(engine::EEngineError(9729)), QString());
  ASSERT_EQ(respuestas_->Mostrados().size(), 2u);
  const QString bloqueo = respuestas_->Mostrados()[0].texto;
  EXPECT_TRUE(bloqueo.contains("otro puesto de trabajo")) << bloqueo.toStdString();
  EXPECT_TRUE(bloqueo.contains("11013")) << bloqueo.toStdString();
  // The engine's own words belong in the log, where the last check looks for them, and not in the
  // dialog.
  EXPECT_FALSE(bloqueo.contains("Access denied")) << bloqueo.toStdString();
  EXPECT_TRUE(respuestas_->Mostrados()[1].texto.contains("9729"));
  EXPECT_NE(Registro().find("Access denied"), std::string::npos) << Registro();
}

TEST(RevisarDireccionServidor, RefusesWhatNoConnectionCouldUseAndNamesTheField) {
  const struct {
    const char* host;
    const char* ip;
    const char* puerto;
    TCampoConexion campo;
  } casos[] = {
      {"", "127.000.000.001", "12005", TCampoConexion::Ninguno},
      {"", "192.168.1.5", "1", TCampoConexion::Ninguno},
      {"servidor-flota.local", "", "65535", TCampoConexion::Ninguno},
      {"SRV_FLOTA", "", "12005", TCampoConexion::Ninguno},
      {"-flota", "127.0.0.1", "12005", TCampoConexion::Host},
      {"", "", "12005", TCampoConexion::Ip},
      {"", "000.000.000.000", "12005", TCampoConexion::Ip},
      {"", "127.0.0.256", "12005", TCampoConexion::Ip},
      {"", "127.0.1", "12005", TCampoConexion::Ip},
      {"", "a.b.c.d", "12005", TCampoConexion::Ip},
      {"mi servidor", "127.0.0.1", "12005", TCampoConexion::Host},
      {"", "127.0.0.1", "", TCampoConexion::Puerto},
      {"", "127.0.0.1", "0", TCampoConexion::Puerto},
      {"", "127.0.0.1", "65536", TCampoConexion::Puerto},
      {"", "127.0.0.1", "12x", TCampoConexion::Puerto},
      {"", "127.0.0.1", "-5", TCampoConexion::Puerto},
  };
  for (const auto& c : casos) {
    TValoresDialogoConexion v;
    v.Host = c.host;
    v.Ip = c.ip;
    v.Puerto = c.puerto;
    const TErrorDireccion error = RevisarDireccionServidor(v);
    EXPECT_EQ(error.Campo, c.campo) << c.host << " " << c.ip << ":" << c.puerto;
    // The text and the field go together: a message exists exactly when a field is named.
    EXPECT_EQ(error.Texto.isEmpty(), c.campo == TCampoConexion::Ninguno) << error.Texto.toStdString();
  }
  // With no host the address is used, its padding zeros removed.
  EXPECT_EQ(DestinoServidor("", "127.000.000.001", 12005), "127.0.0.1:12005");
  // A host takes precedence over the address and loses the spaces around it.
  EXPECT_EQ(DestinoServidor(" flota ", "127.000.000.001", 7), "flota:7");
}

}  // namespace
}  // namespace app::shell
