// The tyre listings of many vehicles on a generated fleet: the staged jobs
// are, row for row, each vehicle's own listing one vehicle after another
// (live: every vehicle, the vehicle list's filter, a workshop and dates, one
// vehicle; history: every archived vehicle, a company's), and a run asks
// the server the same few things whatever the number of vehicles.
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "app/tyres/informes_ruedas.h"
#include "common/mensajes.h"
#include "tests/support/flota_informes.h"
#include "tests/support/puesto_remoto.h"

namespace ruedas::testing {
namespace {

using testsupport::ExpectMismasFilas;
using testsupport::kPeticionesMaximas;

class InformesRuedasFlotaTest : public testsupport::FlotaInformesTest {};

const std::vector<std::string> kCamposNeu = {"COD_NEU",    "MATRICULA", "S_MATRICULA", "EMPRESA",     "FECHA",
                                             "KILOMETROS", "KM_RUEDA",  "CANTIDAD",    "LOCALIZACION"};
const std::vector<std::string> kCamposHistoNeu = {"COD_RUEDA", "MATRICULA",  "S_MATRICULA", "S_EMPRESA",
                                                  "FECHA",     "KILOMETROS", "CANTIDAD"};

TEST_F(InformesRuedasFlotaTest, JobsOfManyVehiclesAreEachVehiclesOwnListingReadInAFewRequests) {
  common::TRespuestasSimuladas respuestas;
  // A tyre job beside each breakdown, an earlier one for the first 120
  // vehicles and one the same day for the last hundred: a vehicle's jobs
  // lie apart in the table.
  Ejecutar(
      "Insert Into Ruedas (Matricula, Fecha, Kilometros, Cantidad, Taller, S_Taller, S_Localizacion_1) "
      "Select "
      "Matricula, FechaInicio, Kilometros, 2, Taller, S_Taller, S_Taller from Averias");
  Ejecutar(
      "Insert Into Ruedas (Matricula, Fecha, Kilometros, Cantidad) Select Matricula, FechaInicio - 30, "
      "Kilometros - 400, 4 from Averias Where Matricula <= " +
      Codigo(119));
  Ejecutar(
      "Insert Into Ruedas (Matricula, Fecha, Kilometros, Cantidad, Taller, S_Taller) Select Matricula, "
      "FechaInicio, Kilometros, 1, Taller, S_Taller from Averias Where Matricula >= " +
      Codigo(140));
  // The archive: the last sixty vehicles (one listed twice), with their
  // companies, and the jobs of the last seventy.
  Ejecutar(
      "Insert Into HistoMatriculas (Cod_Matri, Matricula, Empresa, S_Empresa) Select Codigo, Matricula, "
      "Empresa, "
      "S_Empresa from Matriculas Where Codigo >= " +
      Codigo(180));
  Ejecutar(
      "Insert Into HistoMatriculas (Cod_Matri, Matricula, Empresa, S_Empresa) Select Codigo, Matricula, "
      "Empresa, S_Empresa from Matriculas Where Codigo = " +
      Codigo(181));
  Ejecutar(
      "Insert Into HistoRuedas (Cod_Rueda, Matricula, Fecha, Kilometros, Cantidad, Taller) Select Codigo, "
      "Matricula, Fecha, Kilometros, Cantidad, Taller from Ruedas Where Matricula >= " +
      Codigo(170));
  // A workshop of the first breakdowns.
  int unTaller = 0;
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Taller Into Memory DbTallerNeu from Averias"});
    q.Abrir();
    unTaller = calc::Entero(q.Campo("TALLER"));
  }
  ASSERT_GT(unTaller, 0);

  struct TCaso {
    const char* nombre;
    bool historico = false, uno = false;
    int empresa = 0, taller = 0, desde = 0;
  };
  const int empresa = empresa_[vehiculos_[1]];
  const TCaso casos[] = {{"todos"},
                         {"filtro de la lista", false, false, empresa},
                         {"taller y fechas", false, false, 0, unTaller, 400},
                         {"un vehículo", false, true},
                         {"histórico", true},
                         {"histórico de una empresa", true, false, empresa}};
  testsupport::TPuestoRemoto servido(carpeta_ + "/main", ctx());
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    estado().FiltroVehiculos.Empresa = caso.historico ? 0 : caso.empresa;
    TCriteriosInformeHistoRuedas c;
    c.Taller = caso.taller;
    if (caso.desde > 0) c.Desde = hoy_.addDays(-caso.desde);
    if (caso.historico) c.Empresa = caso.empresa;
    std::vector<int> elegidos;
    if (caso.uno) {
      elegidos = {vehiculos_[130]};
    } else {
      for (std::size_t i = caso.historico ? 180 : 0; i < vehiculos_.size(); ++i) {
        const int v = vehiculos_[i];
        if (caso.empresa == 0 || empresa_[v] == caso.empresa) elegidos.push_back(v);
      }
    }
    const char* lista = caso.historico ? "ListaHistoNeu" : "ListaNeu";
    const std::vector<std::string>& campos = caso.historico ? kCamposHistoNeu : kCamposNeu;
    const auto llenar = [&](const calc::CalcContext& ctx, const TCriteriosInformeHistoRuedas& criterios,
                            int v) {
      return caso.historico ? LlenarListaHistoNeu(ctx, criterios, v) : LlenarListaNeu(ctx, criterios, v);
    };
    // Each vehicle's own listing, one after another.
    std::vector<QString> propias;
    TCriteriosInformeHistoRuedas solo = c;
    solo.SoloUno = true;
    for (int v : elegidos) {
      const int n = llenar(ctx(), solo, v);
      const std::vector<QString> suyas = Filas(lista, campos);
      EXPECT_EQ(n, static_cast<int>(suyas.size()));
      propias.insert(propias.end(), suyas.begin(), suyas.end());
    }
    ASSERT_GE(propias.size(), caso.uno ? 1u : 10u);
    c.SoloUno = caso.uno;
    int n = 0;
    const std::uint64_t peticiones =
        servido.PeticionesDe([&] { n = llenar(servido.ctx(), c, caso.uno ? elegidos[0] : 0); });
    EXPECT_EQ(n, static_cast<int>(propias.size()));
    ExpectMismasFilas(Filas(lista, campos), propias);
    EXPECT_LE(peticiones, kPeticionesMaximas);
  }
}

}  // namespace
}  // namespace ruedas::testing
