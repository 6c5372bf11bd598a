// The fines and accidents prints of many vehicles on a generated fleet:
// the staged rows are, row for row, each vehicle's own print one vehicle
// after another, under every kind of selection (every vehicle, the vehicle
// list's filter, driver and dates, one vehicle, the history), and a run
// asks the server the same few things whatever the number of vehicles.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/incidents/editor_multas.h"
#include "app/incidents/informe_accidentes.h"
#include "app/incidents/informe_multas.h"
#include "common/mensajes.h"
#include "tests/support/flota_informes.h"
#include "tests/support/puesto_remoto.h"

namespace incidencias::testing {
namespace {

using calc::TBase;
using calc::TConsulta;
using testsupport::ExpectMismasFilas;
using testsupport::kPeticionesMaximas;

// Checks the fines and accidents lists of a whole fleet against the same lists made vehicle by
// vehicle. Each test fills its tables with bulk inserts from the fleet's breakdowns, then goes
// through a table of selections. For each one it joins the rows of single-vehicle runs into the
// expected list, makes one run through a served workstation that counts requests, and compares
// rows and count. Every run refills the same list table, so its rows have to be read before the
// next run starts.
class InformesIncidenciasFlotaTest : public testsupport::FlotaInformesTest {};

// Columns compared row by row. The list's own Codigo is left out, since one long run and many
// short ones need not number their rows alike.
const std::vector<std::string> kCamposMultas = {"COD_MULTA", "MATRICULA", "S_MATRICULA", "FECHA",
                                                "IMPORTE",   "CONDUCTOR", "S_CONDUCTOR"};

// Runs each selection twice, first one vehicle at a time and then all together, and afterwards
// prints the staged list to check that the documents come out under their fines in the list's
// order.
TEST_F(InformesIncidenciasFlotaTest, FinesOfManyVehiclesAreEachVehiclesOwnPrintAndTheirDocumentsReadOnce) {
  common::TRespuestasSimuladas respuestas;
  // A fine beside each breakdown; a second one the same day for the first
  // hundred vehicles; one 40 days later for the last ninety: a vehicle's
  // fines lie apart in the table.
  Ejecutar(
      "Insert Into Multas (Matricula, S_Matricula, Fecha, Conductor, S_Conductor, Importe) Select Matricula, "
      "S_Matricula, FechaInicio, Conductor, S_Conductor, Total_Rep from Averias");
  // Codigo counts from zero, so up to Codigo(99) means a hundred vehicles. The fixed amount of 7
  // tells these fines from the ones of the same day inserted above.
  Ejecutar(
      "Insert Into Multas (Matricula, S_Matricula, Fecha, Conductor, S_Conductor, Importe) Select Matricula, "
      "S_Matricula, FechaInicio, Conductor, S_Conductor, 7 from Averias Where Matricula <= " +
      Codigo(99));
  // Inserted after all the others, so these vehicles' fines are not next to each other in the
  // table and a run that merely followed the table's order would mix the vehicles.
  Ejecutar(
      "Insert Into Multas (Matricula, S_Matricula, Fecha, Conductor, S_Conductor, Importe) Select Matricula, "
      "S_Matricula, FechaInicio + 40, Conductor, S_Conductor, 9 from Averias Where Matricula >= " +
      Codigo(150));
  // Documents: two for some fines, one for others, none for most.
  std::vector<int> multas;
  {
    TConsulta q(ctx(), TBase::Principal, {"Select Codigo Into Memory DbMultasFlota from Multas"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) multas.push_back(calc::Entero(q.Campo("CODIGO")));
  }
  // Every seventh fine gets documents: two at index 0, one at 7, two at 14 and so on. The fines in
  // between have none, so the print also meets fines with nothing under them.
  for (std::size_t i = 0; i < multas.size(); i += 7) {
    for (int n = 0; n < (i % 2 == 0 ? 2 : 1); ++n) {
      Insertar("DocVinc", {{"COD_MULTA", multas[i]},
                           {"DOCUMENTO", "DOC-" + std::to_string(multas[i]) + "-" + std::to_string(n)}});
    }
  }
  // The archive: the last fifty vehicles (one listed twice) and the fines
  // of the last sixty (those of ten vehicles not archived stay out).
  Ejecutar(
      "Insert Into HistoMatriculas (Cod_Matri, Matricula, S_Empresa) Select Codigo, Matricula, S_Empresa "
      "from Matriculas Where Codigo >= " +
      Codigo(190));
  // A second archive row for vehicle 200. The expected list names that vehicle once, so a run that
  // joined the fines to both rows would give its fines twice and fail.
  Ejecutar(
      "Insert Into HistoMatriculas (Cod_Matri, Matricula) Select Codigo, Matricula from Matriculas "
      "Where Codigo = " +
      Codigo(200));
  Ejecutar(
      "Insert Into HistoMultas (Cod_Multa, Matricula, S_Matricula, Fecha, Conductor, S_Conductor, Importe) "
      "Select "
      "Codigo, Matricula, S_Matricula, Fecha, Conductor, S_Conductor, Importe from Multas Where Matricula "
      ">= " +
      Codigo(180));
  std::vector<int> archivados;
  // Starts at 190 although fines are archived from 180 on: the fines of vehicles 180 to 189 must
  // not appear.
  for (std::size_t i = 190; i < vehiculos_.size(); ++i) archivados.push_back(vehiculos_[i]);

  // Taken from an existing fine, so the driver named in the filter is one that has fines.
  const int conductor = static_cast<int>(Num("Multas", multas[20], "CONDUCTOR"));
  // A zero company or driver means no such filter; desde is a number of days back from hoy_, and
  // zero leaves the start date open.
  struct TCaso {
    const char* nombre;
    bool historico = false, uno = false;
    int empresa = 0, conductor = 0, desde = 0;
  };
  const TCaso casos[] = {{"todos"},
                         {"filtro de la lista", false, false, empresa_[vehiculos_[1]]},
                         {"conductor y fechas", false, false, 0, conductor, 400},
                         {"un vehículo", false, true},
                         {"histórico", true}};
  testsupport::TPuestoRemoto servido(carpeta_ + "/main", ctx());
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // Assigned in every round, also when it is 0, so that the company filter of one case does not
    // reach the next.
    estado().FiltroVehiculos.Empresa = caso.empresa;
    TCriteriosInformeMultas c;
    c.Historico = caso.historico;
    c.Conductor = caso.conductor;
    if (caso.desde > 0) c.Desde = hoy_.addDays(-caso.desde);
    std::vector<int> elegidos;
    if (caso.uno) {
      elegidos = {vehiculos_[150]};
    } else if (caso.historico) {
      elegidos = archivados;
    } else {
      for (int v : vehiculos_) {
        if (caso.empresa == 0 || empresa_[v] == caso.empresa) elegidos.push_back(v);
      }
    }
    // Each vehicle's own print, one after another.
    std::vector<QString> propias;
    // Copied before SoloUno is decided for the long run, so both runs share the same history,
    // driver and date criteria and differ only in how many vehicles they take.
    TCriteriosInformeMultas solo = c;
    solo.SoloUno = true;
    for (int v : elegidos) {
      const int n = LlenarListaMultas(ctx(), solo, v);
      // Read at once, because the next vehicle's run replaces the list. The returned count must
      // match the rows found.
      const std::vector<QString> suyas = Filas("ListaMultas", kCamposMultas);
      EXPECT_EQ(n, static_cast<int>(suyas.size()));
      propias.insert(propias.end(), suyas.begin(), suyas.end());
    }
    // Two empty lists would compare as equal and prove nothing, so each selection must yield some
    // rows.
    ASSERT_FALSE(propias.empty());
    c.SoloUno = caso.uno;
    int n = 0;
    // Only the run through the served workstation is counted; the single-vehicle runs above use
    // ctx() and may ask as often as they like. Vehicle 0 goes with SoloUno off, when the selection
    // decides the vehicles.
    const std::uint64_t peticiones =
        servido.PeticionesDe([&] { n = LlenarListaMultas(servido.ctx(), c, caso.uno ? elegidos[0] : 0); });
    EXPECT_EQ(n, static_cast<int>(propias.size()));
    ExpectMismasFilas(Filas("ListaMultas", kCamposMultas), propias);
    // The limit is the same for one vehicle and for the whole fleet, so a query made per vehicle
    // would go over it.
    EXPECT_LE(peticiones, kPeticionesMaximas);

    // The print: each fine's documents under it, read once for the run.
    std::vector<QString> esperados;
    {
      // The expected documents are looked up fine by fine in the print's order, outside the
      // counted run. Codigo settles the order of fines with the same plate and date.
      TConsulta q(ctx(), TBase::Local,
                  {"Select Cod_Multa, S_Matricula, Fecha, Codigo Into Memory DbImpresas from ListaMultas",
                   "Order By S_Matricula, Fecha, Codigo"});
      for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
        const int multa = calc::Entero(q.Campo("COD_MULTA"));
        for (const TDocumentoVinculado& d :
             DocumentosMulta(ctx(), multa, c.Historico ? "HistoDocVin" : "DocVinc"))
          esperados.push_back(d.Documento);
      }
    }
    std::vector<QString> impresos;
    const std::uint64_t delInforme = servido.PeticionesDe([&] {
      // Prints the list left by the last fill, so it has to come after the served run and before
      // the next case refills the table.
      const platform::report::PreparedReport informe = InformeMultas(servido.ctx(), c.Historico);
      for (const auto& pagina : informe.pages) {
        for (const auto& item : pagina.items) {
          const QString texto = informe.ItemText(item);
          // The prefix given to the inserted documents picks them out from the other texts on the
          // pages. Comparing whole lists checks their order too, not just that they are present.
          if (texto.startsWith("DOC-")) impresos.push_back(texto);
        }
      }
    });
    EXPECT_EQ(impresos, esperados);
    EXPECT_LE(delInforme, kPeticionesMaximas);
  }
}

const std::vector<std::string> kCamposAccidentes = {"COD_ACCIDENTE", "MATRICULA", "S_MATRICULA", "EMPRESA",
                                                    "FECHA",         "TOTAL",     "S_CONDUCTOR"};

// Works like the fines' test, with the report's sort order added to the selections and the
// vehicles taken by company and plate.
TEST_F(InformesIncidenciasFlotaTest, AccidentsOfManyVehiclesAreEachVehiclesOwnPrintInTheReportsOrder) {
  common::TRespuestasSimuladas respuestas;
  Ejecutar(
      "Insert Into Accidentes (Matricula, S_Matricula, Fecha, Conductor, S_Conductor, Kilometros, Taller, "
      "S_Taller, Total) Select Matricula, S_Matricula, FechaInicio, Conductor, S_Conductor, Kilometros, "
      "Taller, "
      "S_Taller, Total_Rep from Averias");
  // Three days earlier and 50 kilometres less than the first insert, yet added later, so neither
  // the date order nor the kilometre order is the order of insertion.
  Ejecutar(
      "Insert Into Accidentes (Matricula, S_Matricula, Fecha, Conductor, S_Conductor, Kilometros, Total) "
      "Select "
      "Matricula, S_Matricula, FechaInicio - 3, Conductor, S_Conductor, Kilometros - 50, 11 from Averias "
      "Where Matricula <= " +
      Codigo(120));
  // These rows have no driver and no workshop, so the order by driver also has empty values to
  // place. Vehicles 100 to 120 receive rows from all three inserts.
  Ejecutar(
      "Insert Into Accidentes (Matricula, S_Matricula, Fecha, Kilometros, Total) Select Matricula, "
      "S_Matricula, "
      "FechaInicio, Kilometros + 5, 12 from Averias Where Matricula >= " +
      Codigo(100));
  Ejecutar(
      "Insert Into HistoMatriculas (Cod_Matri, Matricula, S_Empresa) Select Codigo, Matricula, S_Empresa "
      "from Matriculas Where Codigo >= " +
      Codigo(200));
  // Accidents are archived from vehicle 190 but vehicles only from 200, so those of 190 to 199
  // must stay out of the history list.
  Ejecutar(
      "Insert Into HistoAccidentes (Cod_Accidente, Matricula, S_Matricula, Fecha, Kilometros, Total) Select "
      "Codigo, Matricula, S_Matricula, Fecha, Kilometros, Total from Accidentes Where Matricula >= " +
      Codigo(190));

  struct TCaso {
    const char* nombre;
    bool historico = false, uno = false;
    int empresa = 0;
    const char* orden = "Orden_Fecha";
    int desde = 0;
  };
  // Between them the cases use three sort orders; those that name none take Orden_Fecha.
  const TCaso casos[] = {{"todos"},
                         {"por kilómetros y fechas", false, false, 0, "Orden_Km", 400},
                         {"filtro de la lista", false, false, empresa_[vehiculos_[0]], "Orden_Conductor"},
                         {"un vehículo", false, true},
                         {"histórico", true}};
  testsupport::TPuestoRemoto servido(carpeta_ + "/main", ctx());
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    estado().FiltroVehiculos.Empresa = caso.empresa;
    TCriteriosInformeAccidentes c;
    if (caso.desde > 0) c.Desde = hoy_.addDays(-caso.desde);
    std::vector<int> elegidos;
    if (caso.uno) {
      elegidos = {vehiculos_[110]};
    } else {
      for (std::size_t i = caso.historico ? 200 : 0; i < vehiculos_.size(); ++i) {
        const int v = vehiculos_[i];
        if (caso.empresa == 0 || empresa_[v] == caso.empresa) elegidos.push_back(v);
      }
    }
    // The report's order of the vehicles: by company, then plate.
    std::stable_sort(elegidos.begin(), elegidos.end(),
                     [this](int a, int b) { return orden_[a] < orden_[b]; });
    std::vector<QString> propias;
    TCriteriosInformeAccidentes solo = c;
    solo.SoloUno = true;
    for (int v : elegidos) {
      // History has its own function here, while the fines choose it with a flag in the criteria.
      const int n = caso.historico ? LlenarListaHistoAccidentes(ctx(), solo, v, caso.orden)
                                   : LlenarListaAccidentes(ctx(), solo, v, caso.orden);
      const std::vector<QString> suyas = Filas("ListaAccidentes", kCamposAccidentes);
      EXPECT_EQ(n, static_cast<int>(suyas.size()));
      propias.insert(propias.end(), suyas.begin(), suyas.end());
    }
    // More rows than vehicles means that at least one vehicle has several accidents; otherwise the
    // order within a vehicle would go untested.
    ASSERT_GT(propias.size(), elegidos.size());
    c.SoloUno = caso.uno;
    int n = 0;
    const std::uint64_t peticiones = servido.PeticionesDe([&] {
      // The history run is given vehicle 0 and relies on the archive for its vehicles, just as the
      // run over the whole fleet relies on the filter.
      n = caso.historico ? LlenarListaHistoAccidentes(servido.ctx(), c, 0, caso.orden)
                         : LlenarListaAccidentes(servido.ctx(), c, caso.uno ? elegidos[0] : 0, caso.orden);
    });
    EXPECT_EQ(n, static_cast<int>(propias.size()));
    ExpectMismasFilas(Filas("ListaAccidentes", kCamposAccidentes), propias);
    EXPECT_LE(peticiones, kPeticionesMaximas);
  }
}

}  // namespace
}  // namespace incidencias::testing
