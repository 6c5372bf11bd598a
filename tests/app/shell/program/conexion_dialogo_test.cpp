// The connection dialog at the start: values no connection could use are
// refused in the dialog, a server that does not answer is named by host and
// port and the dialog stays for a retry, and once the server runs Conectar
// connects without a new start.
#include <gtest/gtest.h>

#include "app/shell/errores_motor.h"
#include "app/shell/forms/form_conexion_servidor.h"
#include "tests/app/shell/core/servidor_fixture.h"

namespace app::shell {
namespace {

using testing::TServidorPrueba;
using testing::ValoresPara;

class ConexionDialogoTest : public testing::ShellTest {};

TEST_F(ConexionDialogoTest, AStoppedServerIsNamedAndTheDialogConnectsOnceTheServerRuns) {
  InstalarClasificadorMotor();
  bool perdida = false;
  TVigilanciaConexion vigilancia([&] { perdida = true; });
  const int parado = testing::PuertoLibre();
  ASSERT_GT(parado, 0);
  const std::string clave = TServidorPrueba::Clave("Admin");
  std::unique_ptr<TServidorPrueba> servidor;
  std::vector<int> intentos;  // the dialog's result after each Conectar

  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<forms::TFormConexionServidor*>(&f);
    if (dialogo == nullptr) return static_cast<int>(QDialog::Rejected);
    const auto conectar = [&](const TValoresDialogoConexion& v) {
      dialogo->PonerValores(v);
      dialogo->BtnAceptarClick();
      intentos.push_back(dialogo->result());
    };
    TValoresDialogoConexion mal_puerto = ValoresPara(parado, "Admin", clave);
    mal_puerto.Puerto = "99999";
    conectar(mal_puerto);
    TValoresDialogoConexion mala_ip = ValoresPara(parado, "Admin", clave);
    mala_ip.Ip = "300.1.1.1";
    conectar(mala_ip);
    conectar(ValoresPara(parado, "Admin", clave));
    // The user starts the server and presses Conectar again.
    servidor = std::make_unique<TServidorPrueba>(carpeta_);
    EXPECT_GT(servidor->Puerto(), 0) << servidor->Salida();
    conectar(ValoresPara(servidor->Puerto(), "Admin", clave));
    return dialogo->result();
  });
  EXPECT_TRUE(forms::ConectarServidor(programa_->Conexion, false, [&](const TValoresDialogoConexion& v) {
    return AceptarConexion(programa_->Bases, v, programa_->Conexion, programa_->Credenciales);
  }));

  EXPECT_EQ(intentos, (std::vector<int>{QDialog::Rejected, QDialog::Rejected, QDialog::Rejected, QDialog::Accepted}));
  const auto& mostrados = respuestas_->Mostrados();
  ASSERT_EQ(mostrados.size(), 3u);
  EXPECT_TRUE(mostrados[0].texto.contains("El puerto \"99999\" no es válido")) << mostrados[0].texto.toStdString();
  EXPECT_TRUE(mostrados[1].texto.contains("La dirección IP \"300.1.1.1\" no es válida")) << mostrados[1].texto.toStdString();
  EXPECT_TRUE(mostrados[2].texto.contains(QStringLiteral("servidor de datos en 127.0.0.1:%1").arg(parado)))
      << mostrados[2].texto.toStdString();
  EXPECT_FALSE(perdida);
  EXPECT_TRUE(programa_->Bases.SesionBd.Active());
  EXPECT_EQ(programa_->Conexion.Puerto, servidor->Puerto());
  EXPECT_EQ(programa_->Credenciales.Usuario, "Admin");
}

}  // namespace
}  // namespace app::shell
