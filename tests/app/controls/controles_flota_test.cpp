// The controls print and "Pasar Datos a Excel" of many vehicles on a
// generated fleet: the staged rows and their notes, and the export's rows,
// are row for row each vehicle's own print or export one vehicle after
// another (every vehicle, the vehicle filter, listing kind with type and
// dates, one vehicle, the history), and a run asks the server the same few
// things whatever the number of vehicles.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/exportar_controles.h"
#include "app/controls/exportar_controles_equi.h"
#include "app/controls/informe_controles.h"
#include "common/mensajes.h"
#include "tests/support/flota_informes.h"
#include "tests/support/puesto_remoto.h"

namespace controles::testing {
namespace {

using testsupport::ExpectMismasFilas;
using testsupport::kPeticionesMaximas;

const std::vector<std::string> kCamposLista = {"MATRICULA", "TIPO_CONTROL", "RENOVACION",
                                               "CADUCIDAD", "TOTAL",        "MARCA",
                                               "MODELO",    "TIPO_VEHI",    "S_EMPRE_SERV"};
const std::vector<std::string> kCamposNotas = {"MATRICULA", "CONTROL", "FECHA_CADUCA", "NOTAS"};

class ControlesFlotaTest : public testsupport::FlotaInformesTest {
 protected:
  void SetUp() override {
    FlotaInformesTest::SetUp();
    if (HasFatalFailure()) return;
    // A control beside each breakdown; a second type, expired and with
    // notes, for the first 120 vehicles; one more of the first type, the
    // same renewal day, for the last hundred: a vehicle's controls lie
    // apart in the table.
    Ejecutar(
        "Insert Into DatosControles (Tipo_Control, Matricula, S_Matricula, Renovacion, Caducidad, Caducado, "
        "Total, "
        "S_Empre_Serv, Hay_Notas) Select 1, Matricula, S_Matricula, FechaInicio, FechaInicio + 365, False, "
        "Total_Rep, S_Taller, 'NO' from Averias");
    Ejecutar(
        "Insert Into DatosControles (Tipo_Control, Matricula, S_Matricula, Renovacion, Caducidad, Caducado, "
        "Total, "
        "Hay_Notas) Select 2, Matricula, S_Matricula, FechaInicio - 200, FechaInicio - 20, True, 15, 'SI' "
        "from "
        "Averias Where Matricula <= " +
        Codigo(119));
    Ejecutar(
        "Insert Into DatosControles (Tipo_Control, Matricula, S_Matricula, Renovacion, Caducidad, Caducado, "
        "Total) "
        "Select 1, Matricula, S_Matricula, FechaInicio, FechaInicio + 30, False, 3 from Averias Where "
        "Matricula >= " +
        Codigo(140));
    // Two notes for the controls with notes of the first five vehicles (the
    // others say they have notes but have none), and notes of a vehicle
    // whose control has none. Each note's text is a memo the server sends
    // on its own when it is read: a few notes keep that cost apart from the
    // vehicles'.
    for (const char* dias : {"0", "10"}) {
      Ejecutar(std::string(
                   "Insert Into NotasControles (Matricula, S_Matricula, Control, Fecha_Caduca, Nueva_Fecha, "
                   "Notas) Select Matricula, S_Matricula, Tipo_Control, Caducidad, Caducidad + ") +
               dias +
               ", S_Matricula from DatosControles Where Hay_Notas = 'SI' and Matricula <= " + Codigo(4));
    }
    Ejecutar(
        "Insert Into NotasControles (Matricula, S_Matricula, Control, Fecha_Caduca, Nueva_Fecha, Notas) "
        "Select "
        "Matricula, S_Matricula, 1, Caducidad, Caducidad, 'SIN CONTROL CON NOTAS' from DatosControles Where "
        "Matricula = " +
        Codigo(200));
    // The archive: the last fifty vehicles (one listed twice) and the
    // controls of the last sixty, notes for those of a few.
    Ejecutar(
        "Insert Into HistoMatriculas (Cod_Matri, Matricula, Empresa) Select Codigo, Matricula, Empresa from "
        "Matriculas Where Codigo >= " +
        Codigo(190));
    Ejecutar(
        "Insert Into HistoMatriculas (Cod_Matri, Matricula, Empresa) Select Codigo, Matricula, Empresa from "
        "Matriculas Where Codigo = " +
        Codigo(195));
    Ejecutar(
        "Insert Into HistoControles (Tipo_Control, Matricula, S_Matricula, Renovacion, Caducidad, Total, "
        "S_Empre_Serv, Hay_Notas, Dias_Faltan) Select Tipo_Control, Matricula, S_Matricula, Renovacion, "
        "Caducidad, "
        "Total, S_Empre_Serv, 'SI', 'CADUCADO' from DatosControles Where Matricula >= " +
        Codigo(180));
    Ejecutar(
        "Insert Into HistoNotasControles (Matricula, S_Matricula, Control, Fecha_Caduca, Nueva_Fecha, Notas) "
        "Select Matricula, S_Matricula, Tipo_Control, Caducidad, Caducidad, S_Matricula from HistoControles "
        "Where Matricula = " +
        Codigo(190));
  }

  // The vehicles from `desde` on of a company (0: any), in table order.
  std::vector<int> Vehiculos(std::size_t desde, int empresa) {
    std::vector<int> v;
    for (std::size_t i = desde; i < vehiculos_.size(); ++i) {
      if (empresa == 0 || empresa_[vehiculos_[i]] == empresa) v.push_back(vehiculos_[i]);
    }
    return v;
  }
};

TEST_F(ControlesFlotaTest, ThePrintOfManyVehiclesIsEachVehiclesOwnPrintWithItsNotes) {
  common::TRespuestasSimuladas respuestas;
  struct TCaso {
    const char* nombre;
    bool historico = false, uno = false;
    int empresa = 0, listado = 2, tipo = 0, desde = 0;
  };
  const int empresa = empresa_[vehiculos_[1]];
  const TCaso casos[] = {{"todos"},
                         {"filtro de la lista", false, false, empresa},
                         {"caducados de un tipo desde una fecha", false, false, 0, 1, 2, 900},
                         {"un vehículo", false, true},
                         {"histórico de una empresa", true, false, empresa}};
  testsupport::TPuestoRemoto servido(carpeta_ + "/main", ctx());
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    app::shell::TFiltroVehiculos filtro;
    filtro.Empresa = caso.historico ? 0 : caso.empresa;
    TCriteriosListaControles c;
    c.Listado = caso.listado;
    c.Tipo = caso.tipo;
    if (caso.desde > 0) c.Desde = hoy_.addDays(-caso.desde);
    const std::vector<int> elegidos =
        caso.uno ? std::vector<int>{vehiculos_[100]} : Vehiculos(caso.historico ? 190 : 0, caso.empresa);
    const auto llenar = [&](const calc::CalcContext& ctx, int v, bool uno) {
      if (caso.historico) {
        return LlenarListaHistoControles(ctx, uno ? v : 0, c.Tipo, c.Desde, c.Hasta, uno ? 0 : caso.empresa);
      }
      TCriteriosListaControles k = c;
      k.VehiSele = uno ? 0 : 1;
      return LlenarListaControles(ctx, k, v, filtro);
    };
    std::vector<QString> propias, notas;
    for (int v : elegidos) {
      const int n = llenar(ctx(), v, true);
      const std::vector<QString> suyas = Filas("ListaHistoControles", kCamposLista);
      EXPECT_EQ(n, static_cast<int>(suyas.size()));
      propias.insert(propias.end(), suyas.begin(), suyas.end());
      const std::vector<QString> suyasNotas = Filas("AuxNotasControles", kCamposNotas);
      notas.insert(notas.end(), suyasNotas.begin(), suyasNotas.end());
    }
    ASSERT_FALSE(propias.empty());
    int n = 0;
    const std::uint64_t peticiones =
        servido.PeticionesDe([&] { n = llenar(servido.ctx(), caso.uno ? elegidos[0] : 0, caso.uno); });
    EXPECT_EQ(n, static_cast<int>(propias.size()));
    ExpectMismasFilas(Filas("ListaHistoControles", kCamposLista), propias);
    ExpectMismasFilas(Filas("AuxNotasControles", kCamposNotas), notas);
    EXPECT_LE(peticiones, kPeticionesMaximas);
  }
  // Every archived row: one query for the rows, the names and the notes.
  int n = 0;
  const std::uint64_t peticiones =
      servido.PeticionesDe([&] { n = LlenarListaHistoControles(servido.ctx(), 0, 0, {}, {}); });
  EXPECT_EQ(n, Contar("HistoControles"));
  EXPECT_GE(Contar("AuxNotasControles", {}, calc::TBase::Local), Contar("HistoNotasControles"));
  EXPECT_LE(peticiones, kPeticionesMaximas);
}

TEST_F(ControlesFlotaTest, TheExportOfManyVehiclesIsEachVehiclesOwnExportRowForRow) {
  struct TCaso {
    const char* nombre;
    bool historico = false, conHistorico = false, uno = false;
    int empresa = 0, tipo = 0, desde = 0;
  };
  const int empresa = empresa_[vehiculos_[1]];
  const TCaso casos[] = {{"todos"},
                         {"con histórico", false, true},
                         {"filtro de la lista, un tipo y fechas", false, false, false, empresa, 1, 900},
                         {"un vehículo con histórico", false, true, true},
                         {"histórico", true}};
  testsupport::TPuestoRemoto servido(carpeta_ + "/main", ctx());
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    app::shell::TFiltroVehiculos filtro;
    filtro.Empresa = caso.empresa;
    TCriteriosExcelControles c;
    c.ConHistorico = caso.conHistorico;
    c.Tipo = caso.tipo;
    if (caso.desde > 0) c.Desde = hoy_.addDays(-caso.desde);
    TCriteriosExcelControles solo = c;
    solo.VehiSele = 0;
    solo.ConHistorico = false;
    std::vector<kit::TFilaExcel> propias;
    // The live rows vehicle by vehicle, then the archived vehicles' rows
    // (the history's list by plate).
    const std::vector<int> vivos = caso.uno ? std::vector<int>{vehiculos_[200]} : Vehiculos(0, caso.empresa);
    std::vector<int> archivados = caso.uno ? vivos : Vehiculos(190, caso.empresa);
    if (caso.historico) {
      std::sort(archivados.begin(), archivados.end(),
                [this](int a, int b) { return orden_[a].second < orden_[b].second; });
    }
    if (!caso.historico) {
      for (int v : vivos) {
        for (kit::TFilaExcel& f : ReunirControlesExcel(ctx(), solo, v, false, filtro)) propias.push_back(f);
      }
    }
    if (caso.historico || caso.conHistorico) {
      for (int v : archivados) {
        const std::size_t vivas =
            caso.historico ? 0 : ReunirControlesExcel(ctx(), solo, v, false, filtro).size();
        TCriteriosExcelControles conSuHistorico = solo;
        conSuHistorico.ConHistorico = !caso.historico;
        std::vector<kit::TFilaExcel> suyas =
            ReunirControlesExcel(ctx(), conSuHistorico, v, caso.historico, filtro);
        propias.insert(propias.end(), suyas.begin() + static_cast<std::ptrdiff_t>(vivas), suyas.end());
      }
    }
    ASSERT_GT(propias.size(), caso.uno ? 1u : 20u);
    c.VehiSele = caso.uno ? 0 : 1;
    std::vector<kit::TFilaExcel> todas;
    const std::uint64_t peticiones = servido.PeticionesDe([&] {
      todas = ReunirControlesExcel(servido.ctx(), c, caso.uno ? vivos[0] : 0, caso.historico, filtro);
    });
    ASSERT_EQ(todas.size(), propias.size());
    for (std::size_t i = 0; i < todas.size(); ++i) EXPECT_TRUE(todas[i] == propias[i]) << "row " << i + 1;
    EXPECT_LE(peticiones, kPeticionesMaximas);
  }
}

TEST_F(ControlesFlotaTest, TheMachinesExportOfManyMachinesIsEachMachinesOwnExportRowForRow) {
  // A machine beside each vehicle, the register's order not the plates';
  // controls of two types written across them; the archive holds the last
  // sixty machines (one listed twice) and their controls.
  Ejecutar("Insert Into Equipos1 (Cod_Equipo, Matri_Equi, Empresa, Estado_Equi, Fecha_Alta) Select Cod_Unidad, "
           "Matricula, Empresa, '0', Fecha_Matricula from Matriculas");
  std::vector<std::pair<QString, int>> maquinas;  // plate and code
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo, Matri_Equi Into Memory DbMaq from Equipos1"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      maquinas.emplace_back(calc::Texto(q.Campo("MATRI_EQUI")), calc::Entero(q.Campo("CODIGO")));
    }
  }
  ASSERT_EQ(maquinas.size(), vehiculos_.size());
  Ejecutar("Insert Into DatosControlesEqui (Cod_Equipo, Matri_Equi, Cod_Control, S_Control, Renovacion, Caducidad, "
           "Total, S_Empre_Serv) Select Codigo, Matri_Equi, 1, 'ITV', Fecha_Alta, Fecha_Alta + 365, 10, 'TALLER' "
           "from Equipos1");
  Ejecutar("Insert Into DatosControlesEqui (Cod_Equipo, Matri_Equi, Cod_Control, S_Control, Renovacion, Total) "
           "Select Codigo, Matri_Equi, 2, 'SEGURO', Fecha_Alta - 100, 20 from Equipos1 Where Codigo <= " +
           std::to_string(maquinas[119].second));
  Ejecutar("Insert Into HistoEquipos (Cod_Equi, Matri_Equi, Empresa) Select Codigo, Matri_Equi, Empresa from "
           "Equipos1 Where Codigo >= " + std::to_string(maquinas[180].second));
  Ejecutar("Insert Into HistoEquipos (Cod_Equi, Matri_Equi, Empresa) Select Codigo, Matri_Equi, Empresa from "
           "Equipos1 Where Codigo = " + std::to_string(maquinas[181].second));
  Ejecutar("Insert Into HistoControlesEqui (Cod_Equipo, Matri_Equi, Cod_Control, S_Control, Renovacion, Total, "
           "S_Empre_Serv) Select Cod_Equipo, Matri_Equi, Cod_Control, S_Control, Renovacion, Total, S_Empre_Serv "
           "from DatosControlesEqui Where Cod_Equipo >= " + std::to_string(maquinas[180].second));
  std::sort(maquinas.begin(), maquinas.end());
  testsupport::TPuestoRemoto servido(carpeta_ + "/main", ctx());
  for (const bool historia : {false, true}) {
    SCOPED_TRACE(historia ? "histórico" : "con histórico");
    TCriteriosExcelControlesEqui c;
    c.ConHistorico = !historia;
    TCriteriosExcelControlesEqui sola = c;
    sola.EquiSele = 0;
    std::vector<kit::TFilaExcel> propias;
    for (const auto& [placa, e] : maquinas) {
      const std::vector<kit::TFilaExcel> suyas = historia ? ReunirHistoControlesEquiExcel(ctx(), sola, e, {})
                                                          : ReunirControlesEquiExcel(ctx(), sola, e, {});
      propias.insert(propias.end(), suyas.begin(), suyas.end());
    }
    ASSERT_GE(propias.size(), 60u);
    c.EquiSele = 1;
    std::vector<kit::TFilaExcel> todas;
    const std::uint64_t peticiones = servido.PeticionesDe([&] {
      todas = historia ? ReunirHistoControlesEquiExcel(servido.ctx(), c, 0, {})
                       : ReunirControlesEquiExcel(servido.ctx(), c, 0, {});
    });
    ASSERT_EQ(todas.size(), propias.size());
    for (std::size_t i = 0; i < todas.size(); ++i) EXPECT_TRUE(todas[i] == propias[i]) << "row " << i + 1;
    EXPECT_LE(peticiones, kPeticionesMaximas);
  }
}

}  // namespace
}  // namespace controles::testing
