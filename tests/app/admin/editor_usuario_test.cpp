// The users editor against a served database: rows and server users change
// together.
#include <gtest/gtest.h>

#include "app/admin/editor_usuario.h"
#include "common/mensajes.h"
#include "engine/base/errors.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/crear_base_datos.h"
#include "tests/app/admin/admin_fixture.h"

namespace app::admin::testing {
namespace {

class EditorUsuarioTest : public AdminTest {
 protected:
  void SetUp() override {
    conBaseDatos_ = true;
    AdminTest::SetUp();
    admin_ = SesionAdmin();
    datos_ = Sesion(servidor_->Port(), "Admin", kClaveAdmin);
    datos_->AddPassword(std::string(schema::kDefaultTablePassword));
    base_ = Base(*datos_, "DbPrueba");
  }
  std::unique_ptr<engine::TEngineDatabase> Base(engine::TEngineSession& sesion, const std::string& nombre) {
    auto base = std::make_unique<engine::TEngineDatabase>();
    base->SetSessionName(sesion.SessionName());
    base->SetDatabaseName(nombre);
    base->SetRemoteDatabase("DbGarvento");
    base->Open();
    return base;
  }
  // The row of `usuario`, or nothing: sPassword and sDerechos' inputs.
  std::optional<std::pair<std::string, schema::TDerechosUsuario>> Fila(const std::string& usuario) {
    engine::TEngineTable tabla;
    tabla.SetSessionName(datos_->SessionName());
    tabla.SetDatabaseName("DbPrueba");
    tabla.SetTableName("BdRedUsuarios");
    tabla.Open();
    if (!tabla.Locate("sUsuario", engine::TValue(usuario))) return std::nullopt;
    return std::make_pair(tabla.FieldByName("sPassword").AsString(),
                          schema::TDerechosUsuario{tabla.FieldByName("fAdmin").AsBoolean(),
                                                   tabla.FieldByName("fCrear").AsBoolean(),
                                                   tabla.FieldByName("fModificar").AsBoolean(),
                                                   tabla.FieldByName("fEliminar").AsBoolean()});
  }
  std::unique_ptr<engine::TEngineSession> admin_, datos_;
  std::unique_ptr<engine::TEngineDatabase> base_;
};

TDatosUsuario Usuario(const QString& nombre, const QString& clave, schema::TDerechosUsuario derechos) {
  TDatosUsuario u;
  u.usuario = nombre;
  u.password = clave;
  u.nombre = "Juan Pérez";
  u.derechos = derechos;
  return u;
}

TEST_F(EditorUsuarioTest, CreatingStoresThePasswordOnTheServerOnlyAndTheRightsByte) {
  TEditorUsuarios editor(*admin_, *base_, "Admin");
  common::TRespuestasSimuladas respuestas;
  const schema::TDerechosUsuario derechos{.crear = true, .eliminar = true};
  EXPECT_EQ(TextoDerechos(derechos), "Leer-Crear-Eliminar");
  EXPECT_EQ(TextoDerechos({.admin = true}), "Administrador (todos los derechos)");
  EXPECT_EQ(TextoDerechos({.crear = true, .modificar = true, .eliminar = true}), "Todos los derechos");
  ASSERT_TRUE(editor.Crear(Usuario("mecanico", "clave-mecanico", derechos)));
  EXPECT_TRUE(respuestas.Mostrados().empty());
  const std::optional<TDatosUsuario> leido = editor.Leer("mecanico");
  ASSERT_TRUE(leido);
  EXPECT_EQ(leido->nombre, "Juan Pérez");
  EXPECT_TRUE(leido->password.isEmpty());
  EXPECT_FALSE(editor.Leer("nadie"));
  const auto fila = Fila("mecanico");
  ASSERT_TRUE(fila);
  EXPECT_EQ(fila->first, "") << "sPassword holds nothing";
  EXPECT_TRUE(fila->second.crear && fila->second.eliminar && !fila->second.modificar);
  EXPECT_NE(LeerFichero(FicheroUsuarios()).find("\nmecanico:$y$"), std::string::npos);
  EXPECT_NE(LeerFichero(FicheroUsuarios()).find(":0:11:\n"), std::string::npos);

  // He appends, but may not modify.
  auto mecanico = Sesion(servidor_->Port(), "mecanico", "clave-mecanico");
  mecanico->AddPassword(std::string(schema::kDefaultTablePassword));
  auto suya = Base(*mecanico, "DbMecanico");
  engine::TEngineTable anios;
  anios.SetSessionName(mecanico->SessionName());
  anios.SetDatabaseName("DbMecanico");
  anios.SetTableName("Anios");
  anios.Open();
  anios.Append();
  anios.FieldByName("Anio").SetAsInteger(2026);
  anios.Post();
  // Without the modify right the record lock an edit takes is refused.
  try {
    anios.Edit();
    anios.FieldByName("Anio").SetAsInteger(2027);
    anios.Post();
    ADD_FAILURE() << "a modify without the right was posted";
  } catch (const engine::EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), engine::ENGINE_REMOTENOTAUTH);
  }
  anios.Cancel();

  // A name the server already has: refused, and no row stays.
  admin_->AddRemoteUser("pepe", "clave-pepe", "", false);
  EXPECT_FALSE(editor.Crear(Usuario("pepe", "otra", {})));
  EXPECT_FALSE(Fila("pepe"));
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_TRUE(respuestas.Mostrados().back().texto.contains("11292")) << respuestas.Mostrados().back().texto.toStdString();
}

TEST_F(EditorUsuarioTest, ARefusedChangeLeavesRowAndServerTogether) {
  TEditorUsuarios editor(*admin_, *base_, "Admin");
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(editor.Modificar(Usuario("Admin", "", {})));
  EXPECT_EQ(respuestas.Mostrados().back().texto,
            "No se puede quitar el derecho de administración al usuario con el que está conectado al servidor.");
  EXPECT_EQ(MensajeUsuarioAplicacion("UsrAplicacion", false),
            "Usuario para uso interno de la Aplicación, no puede ser Modificado");
  EXPECT_EQ(MensajeUsuarioAplicacion("usraplicacion", true), "");

  // Two administrators, each in his own editor, take the right from each
  // other: the second is refused by the server and his row stays as it was.
  ASSERT_TRUE(editor.Crear(Usuario("jefe", "clave-jefe", {.admin = true})));
  ASSERT_TRUE(editor.Crear(Usuario("segundo", "clave-segundo", {.admin = true})));
  ASSERT_TRUE(editor.Crear(Usuario("tercero", "clave-tercero", {.admin = true})));
  auto sesionJefe = Sesion(servidor_->AdminPort(), "jefe", "clave-jefe");
  TEditorUsuarios editorJefe(*sesionJefe, *base_, "jefe");
  ASSERT_TRUE(editor.Modificar(Usuario("jefe", "", {.crear = true})));
  const std::string antes = LeerFichero(FicheroUsuarios());
  EXPECT_FALSE(editorJefe.Modificar(Usuario("segundo", "", {})));
  EXPECT_TRUE(respuestas.Mostrados().back().texto.contains("11289"));
  EXPECT_EQ(LeerFichero(FicheroUsuarios()), antes);
  ASSERT_TRUE(Fila("segundo"));
  EXPECT_TRUE(Fila("segundo")->second.admin) << "the refused change was posted";
  ASSERT_TRUE(Fila("jefe"));
  EXPECT_FALSE(Fila("jefe")->second.admin);

  // Deleting asks, and removes the server user with the row.
  respuestas.EnCola({1, 0});
  EXPECT_FALSE(editor.Eliminar("segundo"));
  EXPECT_TRUE(Fila("segundo"));
  EXPECT_TRUE(editor.Eliminar("segundo"));
  EXPECT_FALSE(Fila("segundo"));
  EXPECT_EQ(LeerFichero(FicheroUsuarios()).find("\nsegundo:"), std::string::npos);
}

// The installation's first rows: Admin the only administrator of the table.
class EditorUsuarioInstalacionTest : public EditorUsuarioTest {
 protected:
  void SetUp() override {
    conMuestra_ = true;
    EditorUsuarioTest::SetUp();
  }
};

TEST_F(EditorUsuarioInstalacionTest, TheOnlyAdministratorIsRefusedFirstAndTheServerStillKeepsTheLastOne) {
  const QString ultimo = QStringLiteral(
      "Este es el último usuario Administrador.\n\nLa operación actual no puede ser completada debido a que como "
      "mínimo debe haber un usuario con derechos de administración.");
  ASSERT_TRUE(Fila("Admin"));
  ASSERT_TRUE(Fila("Admin")->second.admin);
  TEditorUsuarios editor(*admin_, *base_, "Admin");
  common::TRespuestasSimuladas respuestas;
  // Connected as the only administrator: the last administrator's message
  // comes first, alone (no delete question).
  EXPECT_FALSE(editor.Eliminar("admin"));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, ultimo);
  EXPECT_TRUE(Fila("Admin"));

  // A second administrator: Admin is now refused as the connected user.
  ASSERT_TRUE(editor.Crear(Usuario("jefe", "clave-jefe", {.admin = true})));
  EXPECT_FALSE(editor.Eliminar("Admin"));
  EXPECT_EQ(respuestas.Mostrados().back().texto,
            "No se puede borrar el usuario con el que está conectado al servidor.");
  TEditorUsuarios editorJefe(*admin_, *base_, "jefe");

  // The server's guard: jefe lost the right behind the table's back, so the
  // table still counts two; the server refuses to remove its last one.
  admin_->ModifyRemoteUser("jefe", "", "", false);
  respuestas.EnCola({0});
  const std::string antes = LeerFichero(FicheroUsuarios());
  EXPECT_FALSE(editorJefe.Eliminar("Admin"));
  EXPECT_EQ(respuestas.Mostrados().back().texto, ultimo);
  EXPECT_TRUE(Fila("Admin")) << "the row went back with the refusal";
  EXPECT_EQ(LeerFichero(FicheroUsuarios()), antes);
  // Stripping the only administrator's row is refused the same way, first.
  ASSERT_TRUE(editor.Modificar(Usuario("jefe", "", {})));
  const size_t mostrados = respuestas.Mostrados().size();
  EXPECT_FALSE(editorJefe.Modificar(Usuario("Admin", "", {})));
  ASSERT_EQ(respuestas.Mostrados().size(), mostrados + 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, ultimo);
  EXPECT_TRUE(Fila("Admin")->second.admin);
}

}  // namespace
}  // namespace app::admin::testing
