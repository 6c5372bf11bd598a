// The data modules' edit and delete error handlers with a second
// workstation (another session on the same folder).
#include <gtest/gtest.h>

#include "app/shell/errores_edicion.h"
#include "app/shell/errores_motor.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

// Plays two workstations editing the same vehicles table, to check what the user is asked or told
// when they collide. otra_ is a second program with its own sessions on the same folder: suya_
// locks or deletes the row, then mia_ tries to edit it. Only this program gets the error handlers,
// so the dialogs come from its side. Both tables start on the same row, which the tests rely on
// for the collision.
class ErroresEdicionTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstalarClasificadorMotor();
    InstalarErroresEdicion(programa_->Bases);
    otra_.Bases.UsarCarpetaPrincipal(carpeta_.Ruta("Datos"));
    otra_.Bases.RegistrarPassword(programa_->Claves.Tablas);
    mia_ = &programa_->Bases.Tabla("TblMatriculas");
    suya_ = &otra_.Bases.Tabla("TblMatriculas");
    mia_->Open();
    suya_->Open();
  }
  // Its session and database names differ from the first program's, so the two act as separate
  // users within one process.
  TPrograma otra_{TNombresBases{"SesionOtra", "SesionOtraLocal", "MaestroOtra", "MaestroOtraLocal"}};
  engine::TEngineTable* mia_ = nullptr;
  engine::TEngineTable* suya_ = nullptr;
};

TEST_F(ErroresEdicionTest, ALockedRecordAsksAndSiAfterTheReleaseEdits) {
  suya_->Edit();
  // Runs while mia_->Edit() is waiting for the answer. Releasing the lock before answering Sí lets
  // the repeated attempt succeed; one dialog in all shows that it was not asked again.
  common::TRespuestasSimuladas respuestas([&](const common::TDialogoMostrado& d) {
    EXPECT_TRUE(d.texto.startsWith("El registro que está intentando editar se encuentra bloqueado por otro usuario."));
    EXPECT_EQ(d.botones, (QStringList{"Sí", "No"}));
    EXPECT_EQ(d.botonDefecto, 1);
    suya_->Cancel();  // the other workstation lets go
    return 0;         // Sí
  });
  mia_->Edit();
  EXPECT_EQ(mia_->State(), engine::TDataSetState::dsEdit);
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  mia_->Cancel();
}

TEST_F(ErroresEdicionTest, NoEndsSilentlyAndAChangedRecordGivesItsMessage) {
  suya_->Edit();
  {
    // Button 1 is No. The block ends this set of answers before the next one is created, so each
    // counts its own dialogs.
    common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
    // EAbort ends the edit without a further message: the question stays the only dialog.
    EXPECT_THROW(mia_->Edit(), engine::EAbort);
    EXPECT_EQ(no.Mostrados().size(), 1u);
  }
  EXPECT_EQ(mia_->State(), engine::TDataSetState::dsBrowse);
  suya_->Cancel();

  // The other workstation deletes the row this one shows.
  const auto codigo = mia_->FieldByName("CODIGO").AsInteger();
  // The other session has its own cursor, so it is placed on the row by its code before deleting.
  ASSERT_TRUE(suya_->Locate("CODIGO", engine::TValue(codigo)));
  suya_->Delete();
  common::TRespuestasSimuladas respuestas;
  EXPECT_THROW(mia_->Edit(), engine::EAbort);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto,
            "El registro que intenta modificar ha sido modificado o borrado por otro usuario.");
}

}  // namespace
}  // namespace app::shell
