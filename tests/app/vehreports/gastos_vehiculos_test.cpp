// The expense run: one row per vehicle and category (live and history
// together), the machines' rows under their own plate, the tax choice,
// credits, the route categories, the chosen categories, the parts lines
// and the vehicles of "Todos los Vehículos".
#include <gtest/gtest.h>

#include "app/calc/filtros_calc.h"
#include "app/vehreports/gastos_vehiculos.h"
#include "tests/app/vehreports/gastos_fixture.h"

namespace vehreports::testing {
namespace {

// A vehicle's and a machine's codes may be equal: the rows of one owner
// are those of its plate.
double SumaTotalesGasto(calc::CalcContext& ctx, const char* matricula) {
  calc::TConsulta q(ctx, calc::TBase::Local,
                    {"Select SUM(Total) as T Into Memory DbSumaGastos from ListaGastos",
                     std::string("Where S_Matricula = '") + matricula + "'"});
  q.Abrir();
  return calc::Numero(q.Campo("T"));
}

// What the run showed of its progress.
class TProgresoGastosVehi final : public kit::IProgreso {
 public:
  void Abrir(kit::TTituloProgreso titulo) override {
    ++abierto;
    this->titulo = titulo;
  }
  void Avanzar() override { ++pasos; }
  void Cerrar() override { ++cerrado; }
  bool Cancelado() const override { return parar_tras >= 0 && pasos >= parar_tras; }
  int abierto = 0, cerrado = 0, pasos = 0;
  int parar_tras = -1;  // the user stops the run after this many steps
  kit::TTituloProgreso titulo = kit::TTituloProgreso::Actualizando;
};

}  // namespace

TEST_F(GastosVehiTest, TheRunStepsPerCategoryOrPerVehicle) {
  SembrarGastosV1();
  TProgresoGastosVehi todas;
  GenerarGastosMatriculas(ctx(), CriteriosV1(), &todas);
  EXPECT_EQ(todas.abierto, 1);
  EXPECT_EQ(todas.cerrado, 1);
  EXPECT_EQ(todas.titulo, kit::TTituloProgreso::Informe);
  // Eight categories, the routes, and the vehicle itself with its machines.
  EXPECT_EQ(todas.pasos, 10);
  TCriteriosInformes c = CriteriosV1();
  c.SoloMatriSel = false;
  c.TipoGastoVehi = TGastoVehi::Multas;
  TProgresoGastosVehi una;
  GenerarGastosMatriculas(ctx(), c, &una);
  EXPECT_EQ(una.pasos, 2);
}

TEST_F(GastosVehiTest, AStoppedRunLeavesNoRowsBehind) {
  SembrarGastosV1();
  GenerarGastosMatriculas(ctx(), CriteriosV1());
  ASSERT_GT(Contar("ListaGastos", {}, calc::TBase::Local), 0);
  // Stopped after some categories wrote their rows: none stays, neither
  // this run's nor the last one's.
  TProgresoGastosVehi progreso;
  progreso.parar_tras = 6;
  EXPECT_THROW(GenerarGastosMatriculas(ctx(), CriteriosV1(), &progreso), kit::ECanceladoProgreso);
  EXPECT_EQ(progreso.cerrado, 1);
  EXPECT_EQ(Contar("ListaGastos", {}, calc::TBase::Local), 0);
  EXPECT_EQ(Contar("ListaRepu", {}, calc::TBase::Local), 0);
  // The next run writes as usual.
  EXPECT_EQ(GenerarGastosMatriculas(ctx(), CriteriosV1()).FilasGastos, 6);
}

TEST_F(GastosVehiTest, AllCategoriesGiveOneRowPerCategoryWithoutTaxes) {
  SembrarGastosV1();
  const TResultadoGastos r = GenerarGastosMatriculas(ctx(), CriteriosV1());
  EXPECT_EQ(r.FilasGastos, 6);
  EXPECT_EQ(r.FilasRepu, 0);
  using namespace orden_gasto;
  EXPECT_EQ(CifraGasto(v1_, kMantenimiento, "IMPORTE_MOB"), 140);
  EXPECT_EQ(CifraGasto(v1_, kMantenimiento, "IMPORTE_MAT"), 50);
  EXPECT_EQ(CifraGasto(v1_, kMantenimiento, "TOTAL"), 190);
  EXPECT_EQ(CifraGasto(v1_, kMantenimiento, "IMPUESTOS_MOB"), 0);
  EXPECT_EQ(CifraGasto(v1_, kCombustible, "IMPORTE_MAT"), 200);
  EXPECT_EQ(CifraGasto(v1_, kControles, "IMPORTE_MOB"), 325);
  EXPECT_EQ(CifraGasto(v1_, kMultas, "IMPORTE_MOB"), 90);
  EXPECT_EQ(CifraGasto(v1_, kAverias, "TOTAL"), -1);
  EXPECT_NEAR(SumaTotalesGasto(ctx(), "1234-BCD"), 805, 1e-9);
  EXPECT_EQ(Textos("ListaGastos", "S_TAREA", " Where Matricula = " + std::to_string(v1_) + " and Orden_Tarea = 2",
                   calc::TBase::Local),
            std::vector<std::string>{"COMBUSTIBLE"});  // the engine keeps no trailing blank
  // The machine: its own rows, labour after discount, fuel as labour.
  EXPECT_EQ(CifraGasto(e1_, kManttoEquipo, "IMPORTE_MOB"), 180);
  EXPECT_EQ(CifraGasto(e1_, kCombustibleEquipo, "IMPORTE_MOB"), 56.25);
  EXPECT_EQ(CifraGasto(e1_, kCombustibleEquipo, "TOTAL"), 56.25);
  EXPECT_EQ(Textos("ListaGastos", "S_MATRICULA", " Where Orden_Tarea = 11", calc::TBase::Local),
            std::vector<std::string>{"E-0001"});
  EXPECT_EQ(Textos("ListaGastos", "S_TAREA", " Where Orden_Tarea = 12", calc::TBase::Local),
            std::vector<std::string>{"COMBUSTIBLE DE EQUIPOS"});

  // With taxes; a second run starts from empty tables.
  GenerarGastosMatriculas(ctx(), CriteriosV1(true));
  EXPECT_NEAR(SumaTotalesGasto(ctx(), "1234-BCD"), 907.90, 1e-9);
  EXPECT_EQ(CifraGasto(v1_, kMantenimiento, "IMPUESTOS_MOB"), 29.4);
  EXPECT_EQ(CifraGasto(v1_, kMantenimiento, "IMPUESTOS_MAT"), 10.5);
  EXPECT_EQ(CifraGasto(v1_, kControles, "IMPUESTOS_MOB"), 63);
  EXPECT_EQ(CifraGasto(v1_, kCombustible, "TOTAL"), 200);
  EXPECT_EQ(CifraGasto(v1_, kMultas, "TOTAL"), 90);
  EXPECT_EQ(CifraGasto(e1_, kManttoEquipo, "TOTAL"), 217.8);
  EXPECT_EQ(Contar("ListaGastos", "", calc::TBase::Local), 6);
}

TEST_F(GastosVehiTest, CreditsLowerTheCostAndRouteFuelCountsByItsOwnDate) {
  LineaGasto("HorasRepMantto", v1_, QDate(2024, 3, 10), -20, 0);
  LineaGasto("HistoHorRepMantto", v1_, QDate(2024, 1, 15), 100, 0);
  const int r = Repostaje("CombusRuta", v1_, 1, QDate(2023, 12, 20), 0, 70);
  Cambiar("CombusRuta", r, {{"FECHA2", calc::DiaMotor(QDate(2024, 1, 2))}, {"IMPORTE2", 30.0}});
  LineaGasto("GastosRuta", v1_, QDate(2024, 5, 1), 40, 8.4, "MATRICULA", "FECHA", "IMPORTE");
  // A credit alone still makes its row.
  LineaGasto("HorasRepAver", v1_, QDate(2024, 3, 1), -15, -3.15);
  using namespace orden_gasto;

  GenerarGastosMatriculas(ctx(), CriteriosV1());
  EXPECT_EQ(CifraGasto(v1_, kMantenimiento, "IMPORTE_MOB"), 80);
  EXPECT_EQ(CifraGasto(v1_, kAverias, "TOTAL"), -15);
  // All categories: the route's other expenses only, under "GASTOS RUTAS".
  EXPECT_EQ(CifraGasto(v1_, kRutasCombustible, "TOTAL"), -1);
  EXPECT_EQ(CifraGasto(v1_, kRutasOtros, "IMPORTE_MAT"), 40);
  EXPECT_EQ(Textos("ListaGastos", "S_TAREA", " Where Orden_Tarea = 29", calc::TBase::Local),
            std::vector<std::string>{"GASTOS RUTAS"});

  TCriteriosInformes c = CriteriosV1(true);
  c.TipoGastoVehi = TGastoVehi::Rutas;
  GenerarGastosMatriculas(ctx(), c);
  EXPECT_EQ(CifraGasto(v1_, kRutasCombustible, "IMPORTE_MAT"), 30);
  EXPECT_EQ(CifraGasto(v1_, kRutasCombustible, "TOTAL"), 30);
  EXPECT_EQ(CifraGasto(v1_, kRutasOtros, "TOTAL"), 48.4);
  EXPECT_EQ(Textos("ListaGastos", "S_TAREA", "", calc::TBase::Local),
            (std::vector<std::string>{"GASTOS RUTAS: Combustible", "GASTOS RUTAS: Otros Gastos"}));
}

TEST_F(GastosVehiTest, ChosenCategoriesWriteOnlyTheirRows) {
  SembrarGastosV1();
  struct TCasoCategoria {
    TGastoVehi vehi;
    TGastoEqui equi;
    std::vector<std::string> tareas;
  };
  const TCasoCategoria casos[] = {
      {TGastoVehi::Mantenimiento, TGastoEqui::Ninguno, {"MANTENIMIENTO"}},
      {TGastoVehi::Ninguno, TGastoEqui::Combustible, {"COMBUSTIBLE DE EQUIPOS"}},
      {TGastoVehi::Multas, TGastoEqui::Mantenimiento, {"MULTAS", "MANTENIMIENTO DE EQUIPOS"}},
      {TGastoVehi::Averias, TGastoEqui::Averias, {}},
  };
  for (const TCasoCategoria& caso : casos) {
    TCriteriosInformes c = CriteriosV1();
    c.TipoGastoVehi = caso.vehi;
    c.TipoGastoEqui = caso.equi;
    GenerarGastosMatriculas(ctx(), c);
    EXPECT_EQ(Textos("ListaGastos", "S_TAREA", "", calc::TBase::Local), caso.tareas);
  }
  // A supplier does not gate the maintenance lines: every line of the
  // period counts, whatever workshop its record names.
  {
    TCriteriosInformes c = CriteriosV1();
    c.TipoGastoVehi = TGastoVehi::Mantenimiento;
    c.CodProveedor = proveedor_;
    GenerarGastosMatriculas(ctx(), c);
    EXPECT_EQ(CifraGasto(v1_, orden_gasto::kMantenimiento, "TOTAL"), 190);
  }
  // A fuel type: only its lines.
  const int gasoil = Insertar("Combustibles", {{"COMBUSTIBLE", "GASOIL"}});
  Repostaje("Combustible", v1_, 3, QDate(2024, 9, 1), 33, -1, gasoil);
  TCriteriosInformes c = CriteriosV1();
  c.TipoGastoVehi = TGastoVehi::Combustible;
  c.CodTipoCombus = gasoil;
  GenerarGastosMatriculas(ctx(), c);
  EXPECT_EQ(CifraGasto(v1_, orden_gasto::kCombustible, "IMPORTE_MAT"), 33);
}

TEST_F(GastosVehiTest, PartsListEveryLineOnceLiveAndHistory) {
  SembrarRepuestosV1();
  RepuestoGasto("HistoSaleRep", "BOMBILLA", 1, 3, QDate(2023, 4, 2));

  TCriteriosInformes c = CriteriosV1(true);
  c.TipoGastoVehi = TGastoVehi::Repuestos;
  TResultadoGastos r = GenerarGastosMatriculas(ctx(), c);
  EXPECT_EQ(r.FilasRepu, 2);
  EXPECT_EQ(r.FilasGastos, 0);
  EXPECT_EQ(Textos("ListaRepu", "ARTICULO", "", calc::TBase::Local),
            (std::vector<std::string>{"FILTRO ACEITE", "ESCOBILLA"}));
  EXPECT_EQ(Textos("ListaRepu", "NOTAS", "", calc::TBase::Local), (std::vector<std::string>{"CAMBIO", "DIRECTA"}));
  EXPECT_EQ(Textos("ListaRepu", "S_MATRICULA", "", calc::TBase::Local),
            (std::vector<std::string>{"1234-BCD", "1234-BCD"}));
  // No dates: history too; a supplier: its lines only.
  c.FechaDesde = c.FechaHasta = {};
  EXPECT_EQ(GenerarGastosMatriculas(ctx(), c).FilasRepu, 3);
  c.CodProveedor = proveedor_;
  EXPECT_EQ(GenerarGastosMatriculas(ctx(), c).FilasRepu, 2);
}

TEST_F(GastosVehiTest, AllVehiclesFollowTheVehicleFilterAndNothingGivesNoRow) {
  SembrarGastosV1();
  const int v3 = VehiculoGastos("9999-ZZZ", 1000, 0, 0, 0, "4");
  Multa("Multas", v2_, QDate(2024, 7, 1), 100);
  Multa("Multas", v3, QDate(2024, 7, 1), 100);
  app::shell::TFiltroVehiculos filtro;
  filtro.Estado = 5;
  TCriteriosInformes c = CriteriosV1();
  c.SoloMatriSel = false;
  c.Condicion = calc::CondicionVehiculos(filtro);
  c.TipoGastoVehi = TGastoVehi::Multas;
  GenerarGastosMatriculas(ctx(), c);
  EXPECT_EQ(Textos("ListaGastos", "S_MATRICULA", "", calc::TBase::Local),
            (std::vector<std::string>{"1234-BCD", "5678-FGH"}));
  // The selected vehicle outside the filter, or a period without costs.
  filtro.Estado = 2;
  c.Condicion = calc::CondicionVehiculos(filtro);
  c.SoloMatriSel = true;
  EXPECT_EQ(GenerarGastosMatriculas(ctx(), c).FilasGastos, 0);
  c = CriteriosV1();
  c.FechaDesde = QDate(2030, 1, 1);
  c.FechaHasta = {};
  EXPECT_EQ(GenerarGastosMatriculas(ctx(), c).FilasGastos, 0);
}

}  // namespace vehreports::testing

namespace vehreports::testing {

TEST_F(GastosVehiTest, EachWorkstationRunsIntoItsOwnScratchTables) {
  SembrarGastosV1();
  GenerarGastosMatriculas(ctx(), CriteriosV1());
  TCriteriosInformes multas = CriteriosV1();
  multas.TipoGastoVehi = TGastoVehi::Multas;
  EXPECT_EQ(GenerarGastosMatriculas(ctx2(), multas).FilasGastos, 1);
  // The first workstation's rows stay as its own run left them.
  EXPECT_EQ(Contar("ListaGastos", "", calc::TBase::Local), 6);
}

}  // namespace vehreports::testing
