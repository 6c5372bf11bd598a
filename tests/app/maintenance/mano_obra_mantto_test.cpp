// Labour lines of an open maintenance record: the money of a line, the
// operator's price, the default tax, and each change staged so that the
// record's Accept commits it and its Cancel undoes it.
#include <gtest/gtest.h>

#include "app/catalogues/lista_personal.h"
#include "app/maintenance/mano_obra_mantto.h"
#include "tests/app/maintenance/mantto_fixture.h"

namespace mantto::testing {
namespace {

// Covers labour lines from the arithmetic of ImportesManoObra to their life inside an open record.
// TLineaManoObra works on a shown TEditorMantenimiento in mode 1, 2 or 3 for add, edit or delete.
// Accepting a line writes it to HorasRepMantto at once, flagged and journalled, and the record's
// own Accept or Cancel then settles it. The remaining tests check which operators are offered and
// when the list actions are refused.
TEST(ImportesManoObra, HoursTimesPriceElseTheTypedAmount) {
  struct Caso {
    double horas, precio, importe, dto, imp;
    double total;
  };
  // 3 x 20 = 60, less 10 % is 54, plus 21 % is 65.34. With 0 hours the typed 50 stands, and
  // negative hours don't yield a negative amount. In the last case 2 x 10 beats the typed 99, and
  // 10 % tax makes 22.
  const Caso casos[] = {{3, 20, 0, 10, 21, 65.34}, {0, 20, 50, 0, 0, 50}, {-1, 20, 0, 0, 0, 0}, {2, 10, 99, 0, 10, 22}};
  for (const Caso& c : casos) {
    EXPECT_NEAR(app::shell::Real(ImportesManoObra(c.horas, c.precio, c.importe, c.dto, c.imp).Total), c.total,
                1e-9)
        << c.horas << " x " << c.precio;
  }
}

class ManoObraTest : public ManttoTest {
 protected:
  void SetUp() override {
    ManttoTest::SetUp();
    v_ = Vehiculo("1234-ABC", 0, 1000);
    // The hourly price of 20 is what choosing this operator copies into a line.
    operario_ = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}, {"PRECIO_HORA", 20.0}});
    dto_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
  }
  int v_ = 0, operario_ = 0, dto_ = 0, iva_ = 0;
};

TEST_F(ManoObraTest, OperatorsOfferedFollowTheSavedPersonnelFilter) {
  // The fixture leaves the state unset, and without a saved filter the offer is limited to state
  // 0.
  Cambiar("Conductores", operario_, {{"ESTADO_PERSONA", "0"}});
  const int baja = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "2"}});
  auto codigos = [this] {
    std::vector<int> r;
    for (const auto& [codigo, nombre] : OperariosOfrecidos(ctx())) r.push_back(codigo);
    return r;
  };
  EXPECT_EQ(codigos(), std::vector<int>{operario_});  // a first start: the active ones
  app::shell::TCriteriosPersonal todos;
  todos.Estado = -1;
  // Saving the filter to the settings file is enough: the next call reads it from there.
  catalogos::GuardarCriteriosPersonal(estado().RutaConfigIni(), todos);
  // ANA was inserted last but sorts before LUIS.
  EXPECT_EQ(codigos(), (std::vector<int>{baja, operario_}));  // by name
}

TEST_F(ManoObraTest, AddedLineIsStagedAndCommittedWithTheRecord) {
  // These two settings give a new line its default tax, checked below as TipoImpuesto.
  estado().Config.F_Impuestos = true;
  estado().Config.Impuestos = iva_;
  TEditorMantenimiento ed(ctx(), 1, v_);
  ed.Mostrar();
  ed.Datos.Fecha = QDate(2026, 3, 1);
  ed.ElegirTaller(taller_);
  TLineaManoObra linea(ctx(), ed, 1);
  linea.Mostrar();
  EXPECT_EQ(linea.Titulo(), "Añadir Horas Reparación");
  EXPECT_EQ(linea.Fecha, QDate(2026, 3, 1));
  EXPECT_EQ(linea.TipoImpuesto, iva_);
  EXPECT_FALSE(linea.AceptarHabilitado());
  linea.Horas = 3;
  // The hours are already set, so choosing the operator fills in the price and the amount
  // together, 3 x 20 = 60.
  linea.ElegirOperario(operario_);
  EXPECT_EQ(linea.Precio, 20);
  EXPECT_EQ(linea.Importe, 60);
  linea.TipoDescuento = dto_;
  EXPECT_NEAR(app::shell::Real(linea.Importes().Total), 65.34, 1e-9);
  // Continuar saves the line and empties the form for another one, hence the 0 hours that follow.
  ASSERT_TRUE(linea.Continuar());
  EXPECT_EQ(linea.Horas, 0);
  // Until the record is accepted the line exists twice: as a row flagged A in the main table and
  // as a journal row in the local database.
  EXPECT_EQ(Textos("HorasRepMantto", "ACCION"), std::vector<std::string>{"A"});
  EXPECT_EQ(Contar("AuxHorasRepMantto", "", calc::TBase::Local), 1);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_NEAR(Num("Mantenimiento", ed.Registro(), "TOTAL_MANTTO"), 65.34, 1e-9);
  EXPECT_EQ(Textos("HorasRepMantto", "S_OPERARIO"), std::vector<std::string>{"LUIS"});
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
}

TEST_F(ManoObraTest, EditAndDeleteAreUndoneByTheRecordsCancel) {
  const int r = Registro(v_, QDate(2026, 3, 1), 1000, 0, {});
  int codigo = 0;
  {
    TEditorMantenimiento ed(ctx(), 2, v_, r);
    ed.Mostrar();
    TLineaManoObra linea(ctx(), ed, 1);
    linea.Mostrar();
    linea.Horas = 2;
    linea.Precio = 15;
    // Stands for leaving the hours or price field, which is when the amount is worked out again.
    linea.SalirHorasPrecio();
    ASSERT_TRUE(linea.Aceptar());
    codigo = linea.Linea();
    ASSERT_TRUE(ed.Aceptar());
  }
  TEditorMantenimiento ed(ctx(), 2, v_, r);
  ed.Mostrar();
  EXPECT_FALSE(ed.AceptarHabilitado());
  TLineaManoObra editar(ctx(), ed, 2, codigo);
  editar.Mostrar();
  EXPECT_FALSE(editar.AceptarHabilitado());
  editar.Horas = 4;
  editar.SalirHorasPrecio();
  EXPECT_TRUE(editar.AceptarHabilitado());
  ASSERT_TRUE(editar.Aceptar());
  // The edited total, 4 x 15 = 60, is in the table before the record is accepted.
  EXPECT_EQ(Num("HorasRepMantto", codigo, "TOTAL"), 60);
  TLineaManoObra borrar(ctx(), ed, 3, codigo);
  borrar.Mostrar();
  common::TRespuestasSimuladas respuestas;
  // Both answers are queued in advance: the delete asks first and the record's Cancel asks later.
  respuestas.EnCola({0, 0});
  ASSERT_TRUE(borrar.Aceptar());
  EXPECT_EQ(Contar("HorasRepMantto"), 0);
  EXPECT_TRUE(ed.AceptarHabilitado());
  ASSERT_TRUE(ed.Cancelar());
  // Cancel goes back past both changes to the committed line of 30, not to the edited one of 60.
  EXPECT_EQ(Contar("HorasRepMantto", "Where Total = 30 and Horas_Trabajo = 2"), 1);
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
}

TEST_F(ManoObraTest, ListChecksRightsAndEmptyLists) {
  common::TRespuestasSimuladas respuestas;
  EXPECT_TRUE(PuedeAnadirManoObra(ctx()));
  // Code 0 means that no line is selected, which is reported as an empty list.
  EXPECT_FALSE(PuedeEditarManoObra(ctx(), 0));
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Error al editar Horas Trabajadas.");
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Horas Trabajadas está vacía.");
  estado().Derechos.fEliminar = false;
  // A line is given here, so the missing right alone causes the refusal.
  EXPECT_FALSE(PuedeEliminarManoObra(ctx(), 3));
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Atención");
}

}  // namespace
}  // namespace mantto::testing
