// The maintenance report's staging over a generated fleet: the records,
// machines and task rows are read once for every vehicle, and the staged
// tables equal, row for row and in order, what each vehicle's own queries
// stage one vehicle after another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/maintenance/informes/informes_fixture.h"
#include "tests/support/flota_exportacion.h"

namespace mantto::testing {
namespace {

using calc::TBase;
using calc::TConsulta;

class InformeManttoFlotaTest : public InformesTest {
 protected:
  void SetUp() override {
    InformesTest::SetUp();
    ASSERT_EQ(testsupport::EscribirFlota(carpeta_ + "/main", hoy_, 30), 30);
    TConsulta q(ctx(), TBase::Principal, {"Select Codigo Into Memory DbFlota from Matriculas"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) vehiculos_.push_back(calc::Entero(q.Campo("CODIGO")));
    ASSERT_GE(vehiculos_.size(), 30u);
    // Records on the same day as one before (the date order keeps the
    // table's order among them), with tasks written out of the records'
    // order, and machines with records on two vehicles.
    for (int i = 0; i < 3; ++i) {
      const int v = vehiculos_[static_cast<std::size_t>(5 * i + 2)];
      const int a = Mantto(v, hoy_.addDays(-40), 1000 + i, "MISMO DIA A");
      const int b = Mantto(v, hoy_.addDays(-40), 2000 + i, "MISMO DIA B");
      TareaHecha(v, b, 1, "SEGUNDA", hoy_.addDays(-40));
      TareaHecha(v, a, 1, "PRIMERA", hoy_.addDays(-40), true);
      TareaHecha(v, b, 2, "TERCERA", hoy_.addDays(-40));
    }
    for (int i = 0; i < 2; ++i) {
      const int e = Equipo(vehiculos_[static_cast<std::size_t>(7 * i + 1)], "M" + std::to_string(i), "EMPRESA");
      ManttoEquipo(e, hoy_.addDays(-10), "SEGUNDO");
      ManttoEquipo(e, hoy_.addDays(-90), "PRIMERO");
    }
  }

  // A staged record: its plate, record, kind, date and its tasks' and other
  // tasks' names in order.
  static std::string Fila(const std::string& matricula, int registro, int orden, const QDate& fecha,
                          const std::vector<std::string>& tareas, const std::vector<std::string>& otras) {
    std::string r = matricula + "|" + std::to_string(registro) + "|" + std::to_string(orden) + "|" +
                    fecha.toString(Qt::ISODate).toStdString() + "|";
    for (const std::string& t : tareas) r += t + ",";
    r += "|";
    for (const std::string& t : otras) r += t + ",";
    return r;
  }

  // The task names a query of a task table gives, in its order.
  std::vector<std::string> Nombres(const char* tabla, const std::string& condicion) {
    TConsulta t(ctx(), TBase::Principal, {std::string("Select * Into Memory BdTareas from ") + tabla});
    t.Linea(condicion);
    std::vector<std::string> r;
    for (t.Abrir(); !t.q().Eof(); t.q().Next()) r.push_back(calc::Texto(t.Campo("S_TAREA")).toStdString());
    return r;
  }

  // What each vehicle's own queries stage, one vehicle after another: its
  // records by date with their tasks (the task report: only the records
  // holding a task of the kind, with those tasks), then its machines'.
  std::vector<std::string> PorVehiculo(const TCriteriosListaMantto& c, TTipoTareaInforme tipo) {
    const bool informeTareas = tipo != TTipoTareaInforme::Ninguna;
    const bool otras = tipo == TTipoTareaInforme::OtrasTareas;
    const int tarea = otras ? c.OtraTarea : c.Tarea;
    std::vector<std::string> r;
    TConsulta matri(ctx(), TBase::Principal, {"Select * Into Memory BdMatri from Matriculas"});
    matri.Linea(calc::Ansi(CondicionMatriculas(kit::CriteriosInforme(ctx(), false, 0))));
    for (matri.Abrir(); !matri.q().Eof(); matri.q().Next()) {
      const int v = calc::Entero(matri.Campo("CODIGO"));
      const std::string placa = calc::Texto(matri.Campo("MATRICULA")).toStdString();
      TConsulta q(ctx(), TBase::Principal, {"Select * Into Memory DbMantto from Mantenimiento"});
      q.Linea(calc::Ansi(CondicionMantenimientos(v, c.Taller, c.Desde, c.Hasta, informeTareas)));
      if (!informeTareas) q.Linea("ORDER BY Fecha");
      for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
        const int registro = calc::Entero(q.Campo("CODIGO"));
        const std::string propias =
            " Where Matricula = " + std::to_string(v) + " and Cod_Mantto = " + std::to_string(registro);
        if (!informeTareas) {
          r.push_back(Fila(placa, registro, 1, calc::Fecha(q.Campo("FECHA")),
                           Nombres("TareasManttoRealizadas", propias), Nombres("OtrasTarManttoReali", propias)));
          continue;
        }
        const std::vector<std::string> suyas =
            Nombres(otras ? "OtrasTarManttoReali" : "TareasManttoRealizadas",
                    calc::Ansi(CondicionTareas(v, tarea, registro, c.Desde, c.Hasta)));
        if (suyas.empty()) continue;
        r.push_back(Fila(placa, registro, 1, calc::Fecha(q.Campo("FECHA")), otras ? std::vector<std::string>{} : suyas,
                         otras ? suyas : std::vector<std::string>{}));
      }
      if (!c.ConEquipos || informeTareas) continue;
      TConsulta e(ctx(), TBase::Principal,
                  {"Select * Into Memory BdEqui from Equipos1 Where Matri_Vehi = " + std::to_string(v)});
      for (e.Abrir(); !e.q().Eof(); e.q().Next()) {
        TConsulta m(ctx(), TBase::Principal, {"Select * Into Memory DbMantto from ManttoEquipos"});
        m.Linea(calc::Ansi(CondicionManttoEquipos(calc::Entero(e.Campo("CODIGO")), c.Taller, c.Desde, c.Hasta)));
        m.Linea("ORDER BY Fecha");
        for (m.Abrir(); !m.q().Eof(); m.q().Next()) {
          r.push_back(Fila(calc::Texto(e.Campo("MATRI_EQUI")).toStdString(), calc::Entero(m.Campo("CODIGO")), 2,
                           calc::Fecha(m.Campo("FECHA")), {}, {}));
        }
      }
    }
    return r;
  }

  // The staged rows as staged, each with its staged tasks.
  std::vector<std::string> Preparadas() {
    std::vector<std::string> r;
    for (const TFilaListaMantto& f : Lista()) {
      const std::string propias = " Where Cod_Mantto = " + std::to_string(f.Registro) +
                                  (f.Orden == 1 ? " and Matricula = " + std::to_string(f.Vehiculo) : "");
      const bool equipo = f.Orden == 2;
      r.push_back(Fila(f.Matricula, f.Registro, f.Orden, f.Fecha,
                       equipo ? std::vector<std::string>{} : Textos("ListaTarMttoReali", "S_TAREA", propias, TBase::Local),
                       equipo ? std::vector<std::string>{} : Textos("ListaOTMttoReali", "S_TAREA", propias, TBase::Local)));
    }
    return r;
  }

  std::vector<int> vehiculos_;
};

TEST_F(InformeManttoFlotaTest, EveryVehiclesStagingIsEachVehiclesOwnRecordsAndTasksInOrder) {
  // A task every generated vehicle has done, for the task report.
  TConsulta t(ctx(), TBase::Principal, {"Select * Into Memory BdTareas from TareasManttoRealizadas"});
  t.Abrir();
  ASSERT_FALSE(t.q().Eof());
  const int tarea = calc::Entero(t.Campo("TAREA"));

  struct TCaso {
    const char* nombre;
    TTipoTareaInforme tipo;
    bool equipos;
    int desdeDias;  // 0: no date
    int tarea;
  } casos[] = {
      {"all tasks", TTipoTareaInforme::Ninguna, false, 0, 0},
      {"all tasks from a date, with machines", TTipoTareaInforme::Ninguna, true, 200, 0},
      {"one task", TTipoTareaInforme::Mantenimiento, false, 0, tarea},
      {"other tasks from a date", TTipoTareaInforme::OtrasTareas, false, 300, 0},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TCriteriosListaMantto c;
    c.ConEquipos = caso.equipos;
    if (caso.desdeDias > 0) c.Desde = hoy_.addDays(-caso.desdeDias);
    c.Tarea = caso.tarea;
    const std::vector<std::string> esperadas = PorVehiculo(c, caso.tipo);
    ASSERT_FALSE(esperadas.empty());
    app::lists::TProgreso progreso;
    const int filas = caso.tipo == TTipoTareaInforme::Ninguna
                          ? PrepararInformeMantto(ctx(), c, kit::CriteriosInforme(ctx(), false, 0), progreso)
                          : PrepararListaTareas(ctx(), c, caso.tipo, kit::CriteriosInforme(ctx(), false, 0), progreso);
    EXPECT_EQ(filas, static_cast<int>(esperadas.size()));
    EXPECT_EQ(Preparadas(), esperadas);
  }
}

}  // namespace
}  // namespace mantto::testing
