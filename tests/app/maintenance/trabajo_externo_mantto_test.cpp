// External work of an open maintenance record: the two money blocks and
// the line staged with the record (its total in the record's total).
#include <gtest/gtest.h>

#include "app/maintenance/trabajo_externo_mantto.h"
#include "tests/app/maintenance/mantto_fixture.h"

namespace mantto::testing {
namespace {

TEST(ImportesTrabajoExterno, LabourAndMaterialsApartThenSummed) {
  const TImportesTrabajoExterno a = ImportesTrabajoExterno(2, 30, 999, 100, 10, 21, 0, 21);
  EXPECT_NEAR(app::shell::Real(a.Mob.Total), 65.34, 1e-9);  // hours x price win over the typed amount
  EXPECT_NEAR(app::shell::Real(a.Mat.Total), 121, 1e-9);
  EXPECT_NEAR(app::shell::Real(a.Total), 186.34, 1e-9);
  const TImportesTrabajoExterno b = ImportesTrabajoExterno(0, 30, 50, 0, 0, 0, 0, 0);
  EXPECT_EQ(b.Mob.Importe, app::shell::Unidades(50));
  EXPECT_EQ(b.Total, app::shell::Unidades(50));
}

using TrabajoExternoTest = ManttoTest;

TEST_F(TrabajoExternoTest, LineIsStagedCommittedAndUndone) {
  const int v = Vehiculo("1234-ABC", 0, 1000);
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
  estado().Config.F_Impuestos = true;
  estado().Config.Impuestos = iva;
  TEditorMantenimiento ed(ctx(), 1, v);
  ed.Mostrar();
  ed.ElegirTaller(taller_);
  TLineaTrabajoExterno linea(ctx(), ed, 1);
  linea.Mostrar();
  EXPECT_EQ(linea.Taller, taller_);
  EXPECT_EQ(linea.TipoImpuMat, iva);
  EXPECT_FALSE(linea.AceptarHabilitado());
  linea.ImporteMat = 100;
  ASSERT_TRUE(linea.Aceptar());
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_NEAR(Num("Mantenimiento", ed.Registro(), "TOTAL_MANTTO"), 121, 1e-9);
  EXPECT_EQ(Marcadas(), 0);
  // Edited, then the record's edit is cancelled: the line as it was.
  TEditorMantenimiento ed2(ctx(), 2, v, ed.Registro());
  ed2.Mostrar();
  TLineaTrabajoExterno editar(ctx(), ed2, 2, linea.Linea());
  editar.Mostrar();
  EXPECT_FALSE(editar.AceptarHabilitado());
  editar.HorasTaller = 1;
  editar.PrecioHora = 10;
  EXPECT_TRUE(editar.AceptarHabilitado());
  ASSERT_TRUE(editar.Aceptar());
  EXPECT_NEAR(Num("RepExternaMantto", linea.Linea(), "TOTAL"), 133.1, 1e-9);
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  ASSERT_TRUE(ed2.Cancelar());
  EXPECT_NEAR(Num("RepExternaMantto", linea.Linea(), "TOTAL"), 121, 1e-9);
  EXPECT_EQ(Journals(), 0);
}

}  // namespace
}  // namespace mantto::testing
