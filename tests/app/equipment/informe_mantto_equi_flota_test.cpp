// The machines' maintenance report of every machine ("Todos los Equipos")
// and the maintenance history's print of every archived machine, staged
// from one read of each source: each machine's rows are, row for
// row, what the report of that machine alone stages, the machines one
// after another in the report's order; and the staging asks the server the
// same few things whatever the number of machines and records.
#include <gtest/gtest.h>

#include <QDate>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/equipment/informe_histo_mantto_equi.h"
#include "app/equipment/informe_mantto_equi.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/support/puesto_remoto.h"

namespace equipos::testing {
namespace {

using calc::TBase;
using calc::TConsulta;

constexpr int kMaquinas = 150;

class InformeManttoEquiFlotaTest : public calc::testing::CalcTest {
 protected:
  // Machines of three companies, written out of plate order; machine i has
  // i % 4 records (dates apart and on one day, two workshops), each with a
  // task or two (names out of order) and, for some, another task.
  void SetUp() override {
    CalcTest::SetUp();
    estado().Config.Empre_Equi_Activa = true;
    calc::TUnidadTrabajo uow(ctx());
    for (int i = 0; i < kMaquinas; ++i) {
      const std::string n = std::to_string((i * 37) % kMaquinas);
      const int e = Insertar("Equipos1", {{"COD_EQUIPO", "E" + n},
                                          {"MATRI_EQUI", "M-" + n},
                                          {"S_EMPRESA", "EMPRESA " + std::to_string(i % 3)},
                                          {"S_TIPO_EQUI", "TIPO"},
                                          {"HORAS_TRABAJO", 100.0 + i}});
      equipos_.push_back(e);
      for (int r = 0; r < i % 4; ++r) {
        // The third record on the first one's day.
        const int dias = r == 2 ? (i * 7) % 40 : (i * 7 + r * 13) % 40;
        const int m = Insertar("ManttoEquipos", {{"COD_EQUIPO", e},
                                                 {"FECHA", calc::DiaMotor(hoy_.addDays(-dias))},
                                                 {"TALLER", 1 + (i + r) % 2},
                                                 {"S_TALLER", "TALLER " + std::to_string(1 + (i + r) % 2)},
                                                 {"HORAS", 10.0 * r},
                                                 {"FACTURA", "F-" + n + "-" + std::to_string(r)}});
        const auto tarea = [&](const char* tabla, int codigo, const std::string& nombre) {
          Insertar(tabla, {{"COD_MANTTO", m},
                           {"COD_EQUIPO", e},
                           {"TAREA", codigo},
                           {"S_TAREA", nombre},
                           {"FECHA", calc::DiaMotor(hoy_.addDays(-dias))}});
        };
        tarea("TareasMttoEquiRealizadas", 1 + (i + r) % 3, "TAREA " + std::to_string(3 - (i + r) % 3));
        if ((i + r) % 2 == 0) tarea("TareasMttoEquiRealizadas", 5, "ACEITE");
        if ((i + r) % 3 == 0) tarea("OtrasTarMttoEquiReali", 7 + r % 2, "OTRA " + std::to_string(r % 2));
      }
    }
    uow.Confirmar();
  }

  // The staged rows in the order written.
  std::vector<std::string> Filas() {
    std::vector<std::string> filas;
    TConsulta q(ctx(), TBase::Local,
                {"Select Cod_Equipo, Matri_Equi, Empresa, Cod_Mantto, Fecha, S_Taller, Factura, Horas_Trabajo, "
                 "Tareas, Otras_Tareas, Codigo Into Memory DbListaManttoEquiFlota from ListaManttoEqui",
                 "Order By Codigo"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      std::string fila;
      for (int i = 0; i < 10; ++i) fila += q.q().Fields(i).AsString() + "|";
      filas.push_back(fila);
    }
    return filas;
  }

  std::vector<int> equipos_;
};

TEST_F(InformeManttoEquiFlotaTest, EveryMachinesRowsAreEachMachinesOwnReportReadInAFewRequests) {
  struct TCaso {
    const char* nombre;
    TTipoTareaManttoEqui tipo;
    int taller, tarea, otra, desde;  // desde: days back, 0 none
  };
  for (const TCaso& caso : {TCaso{"every record", TTipoTareaManttoEqui::Ninguna, 0, 0, 0, 0},
                            TCaso{"a workshop and a period", TTipoTareaManttoEqui::Ninguna, 2, 0, 0, 25},
                            TCaso{"any maintenance task", TTipoTareaManttoEqui::Mantenimiento, 0, 0, 0, 0},
                            TCaso{"one task in a period", TTipoTareaManttoEqui::Mantenimiento, 0, 5, 0, 30},
                            TCaso{"other tasks", TTipoTareaManttoEqui::OtrasTareas, 1, 0, 0, 0},
                            TCaso{"one other task", TTipoTareaManttoEqui::OtrasTareas, 0, 0, 8, 0}}) {
    SCOPED_TRACE(caso.nombre);
    TCriteriosListaManttoEqui c;
    c.Taller = caso.taller;
    c.Tarea = caso.tarea;
    c.OtraTarea = caso.otra;
    if (caso.desde > 0) c.Desde = hoy_.addDays(-caso.desde);
    app::lists::TProgreso progreso;
    // Each machine alone, in the report's order (by company and plate).
    std::vector<std::string> propias;
    {
      TConsulta q(ctx(), TBase::Principal,
                  {"Select Codigo, S_Empresa, Matri_Equi Into Memory DbOrdenEqui from Equipos1",
                   "Order By S_Empresa, Matri_Equi, Codigo"});
      std::vector<int> orden;
      for (q.Abrir(); !q.q().Eof(); q.q().Next()) orden.push_back(calc::Entero(q.Campo("CODIGO")));
      c.EquipoSeleccionado = true;
      for (const int e : orden) {
        const int filas = LlenarListaManttoEqui(ctx(), c, e, caso.tipo, progreso);
        const std::vector<std::string> suyas = Filas();
        EXPECT_EQ(filas, static_cast<int>(suyas.size()));
        propias.insert(propias.end(), suyas.begin(), suyas.end());
      }
    }
    ASSERT_FALSE(propias.empty());
    c.EquipoSeleccionado = false;
    testsupport::TPuestoRemoto puesto(carpeta_ + "/main", ctx());
    int filas = 0;
    const std::uint64_t peticiones = puesto.PeticionesDe(
        [&] { filas = LlenarListaManttoEqui(puesto.ctx(), c, 0, caso.tipo, progreso); });
    EXPECT_LE(peticiones, 20u);
    const std::vector<std::string> todas = Filas();
    EXPECT_EQ(filas, static_cast<int>(todas.size()));
    ASSERT_EQ(todas.size(), propias.size());
    for (std::size_t i = 0; i < todas.size(); ++i) EXPECT_EQ(todas[i], propias[i]) << "row " << i + 1;
  }
}

// The maintenance history's print of every archived machine: each archived
// machine's records once, as its own print stages them, in the archive's
// order; a machine archived twice prints its records once, and one archived
// without a code prints none (it took every machine's before).
TEST_F(InformeManttoEquiFlotaTest, EveryArchivedMachinesHistoryIsItsOwnPrintOnce) {
  std::vector<int> archivados;
  {
    calc::TUnidadTrabajo uow(ctx());
    for (std::size_t i = 0; i < equipos_.size(); i += 2) {
      const std::string n = std::to_string(i);
      Insertar("HistoEquipos", {{"COD_EQUI", equipos_[i]},
                                {"COD_EQUIPO", "H" + n},
                                {"MATRI_EQUI", "HM-" + n},
                                {"S_EMPRESA", "EMPRESA " + std::to_string(i % 3)}});
      archivados.push_back(equipos_[i]);
    }
    Insertar("HistoEquipos", {{"COD_EQUI", equipos_[10]}, {"COD_EQUIPO", "H10"}, {"MATRI_EQUI", "HM-10"}});
    Insertar("HistoEquipos", {{"COD_EQUIPO", "SIN CODIGO"}, {"MATRI_EQUI", "HM-X"}});
    // Every machine's records archived, written across the machines.
    for (int r = 0; r < 3; ++r) {
      for (std::size_t i = 0; i < equipos_.size(); ++i) {
        if (static_cast<int>(i % 4) <= r) continue;
        Insertar("HistoManttoEqui", {{"COD_EQUIPO", equipos_[i]},
                                     {"COD_MANTTO", static_cast<int>(1000 * r + i)},
                                     {"FECHA", calc::DiaMotor(hoy_.addDays(-static_cast<int>((i * 7 + r) % 40)))},
                                     {"TALLER", 1 + static_cast<int>(i + r) % 2},
                                     {"S_TALLER", "TALLER " + std::to_string(1 + (i + r) % 2)},
                                     {"FACTURA", "HF-" + std::to_string(i) + "-" + std::to_string(r)}});
      }
    }
    uow.Confirmar();
  }
  const auto filas = [this] {
    std::vector<std::string> r;
    TConsulta q(ctx(), TBase::Local,
                {"Select Cod_Unidad, Matri_Equi, S_Empresa, Cod_Equipo, Cod_Mantto, Fecha, S_Taller, Factura, Codigo "
                 "Into Memory DbListaHistoEquiFlota from ListaHistoManttoEqui",
                 "Order By Codigo"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      std::string fila;
      for (int i = 0; i < 8; ++i) fila += q.q().Fields(i).AsString() + "|";
      r.push_back(fila);
    }
    return r;
  };
  for (const mantto::TFiltroMantto& filtro :
       {mantto::TFiltroMantto{}, mantto::TFiltroMantto{2, hoy_.addDays(-20), QDate()}}) {
    SCOPED_TRACE(filtro.Taller);
    app::lists::TProgreso progreso;
    std::vector<std::string> propias;
    for (const int e : archivados) {
      const int n = PrepararListaHistoManttoEqui(ctx(), e, true, filtro, progreso);
      const std::vector<std::string> suyas = filas();
      EXPECT_EQ(n, static_cast<int>(suyas.size()));
      propias.insert(propias.end(), suyas.begin(), suyas.end());
    }
    ASSERT_FALSE(propias.empty());
    testsupport::TPuestoRemoto puesto(carpeta_ + "/main", ctx());
    int n = 0;
    const std::uint64_t peticiones = puesto.PeticionesDe(
        [&] { n = PrepararListaHistoManttoEqui(puesto.ctx(), 0, false, filtro, progreso); });
    EXPECT_LE(peticiones, 20u);
    const std::vector<std::string> todas = filas();
    EXPECT_EQ(n, static_cast<int>(todas.size()));
    ASSERT_EQ(todas.size(), propias.size());
    for (std::size_t i = 0; i < todas.size(); ++i) EXPECT_EQ(todas[i], propias[i]) << "row " << i + 1;
  }
}

}  // namespace
}  // namespace equipos::testing
