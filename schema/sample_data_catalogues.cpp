// The sample data set's shared catalogues: companies, vehicle types, makes and
// models, workshops, suppliers, jobs, article families, tasks and controls,
// and the first-run fuel and payment rows the other parts name.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// ---- Catalogues.
void Catalogos(TMuestra& m) {
  // Whatever is created here stays in `m` as code and text pairs, which the later parts copy into
  // their rows.
  TSampleTables& t = m.t;
  const TRates& rates = m.rates;
  // Position matters: ControlesEqui takes companies[0] as the owner of its machine.
  m.companies = {
      AddNamed(t, "Empresas", "EMPRESA", "TRANSPORTES NORTE, S.L.",
               {{"POBLACION", std::string("BURGOS")},
                {"PROVINCIA", std::string("BURGOS")},
                {"CIF_NIF", std::string("B09000001")}}),
      AddNamed(t, "Empresas", "EMPRESA", "LOGÍSTICA SUR, S.A.",
               {{"POBLACION", std::string("SEVILLA")},
                {"PROVINCIA", std::string("SEVILLA")},
                {"CIF_NIF", std::string("A41000002")}}),
  };
  m.truck = AddNamed(t, "TipoVehi", "TIPO_VEHI", "CAMIÓN");
  m.van = AddNamed(t, "TipoVehi", "TIPO_VEHI", "FURGONETA");
  m.semi = AddNamed(t, "TipoVehi", "TIPO_VEHI", "SEMIRREMOLQUE");
  m.volvo = AddNamed(t, "Marcas", "MARCA", "VOLVO");
  m.mercedes = AddNamed(t, "Marcas", "MARCA", "MERCEDES-BENZ");
  m.schmitz = AddNamed(t, "Marcas", "MARCA", "SCHMITZ");
  // Copies the make's code and text into the model's row, so the makes above must be appended
  // before the first call.
  auto model = [&t](const std::string& name, const TNamed& make) {
    return AddNamed(t, "Modelos", "MODELO", name, {{"CODMARCA", make.code}, {"S_MARCA", make.text}});
  };
  m.fh = model("FH 500", m.volvo);
  m.actros = model("ACTROS 1845", m.mercedes);
  m.sprinter = model("SPRINTER 316", m.mercedes);
  m.cargobull = model("S.KO COOL", m.schmitz);
  m.base = AddNamed(t, "LocaVehi", "LOCALIZACION", "BASE CENTRAL");
  // Averias uses one index for both the workshop and its array of two breakdown groups: 0 goes
  // with MOTOR, 1 with FRENOS. Swapping these two changes that pairing, and a breakdown sent to a
  // third workshop would need a third group there.
  m.workshops = {
      AddNamed(t, "Talleres", "TALLER", "TALLERES MECÁNICOS RUIZ"),
      AddNamed(t, "Talleres", "TALLER", "FRENOS Y NEUMÁTICOS DEL NORTE")};
  // The first supplier takes the discount's code and rate as EscribirDatosPrueba left them, both 0
  // when the catalogue lacks that rate. The second sets no discount fields.
  m.suppliers = {
      AddNamed(t, "Proveedores", "PROVEEDOR", "RECAMBIOS GARCÍA, S.L.",
               {{"POBLACION", std::string("BURGOS")},
                {"TELEFONO", std::string("947000001")},
                {"DESCUENTO", rates.discount_code},
                {"TIPO_DESCUENTO", rates.discount}}),
      AddNamed(t, "Proveedores", "PROVEEDOR", "LUBRICANTES IBÉRICOS, S.A.",
               {{"POBLACION", std::string("MADRID")}, {"TELEFONO", std::string("910000002")}}),
  };
  m.driver_job = AddNamed(t, "Cargos", "CARGO", "CONDUCTOR");
  m.mechanic_job = AddNamed(t, "Cargos", "CARGO", "MECÁNICO");
  m.filters = AddNamed(t, "GruposRepu", "GRUPO", "FILTROS");
  m.oils = AddNamed(t, "GruposRepu", "GRUPO", "LUBRICANTES");
  m.brakes = AddNamed(t, "GruposRepu", "GRUPO", "FRENOS");
  m.tasks = {AddNamed(t, "TareasMantto", "TAREA", "CAMBIO DE ACEITE"),
                                       AddNamed(t, "TareasMantto", "TAREA", "CAMBIO DE FILTROS"),
                                       AddNamed(t, "TareasMantto", "TAREA", "REVISIÓN DE FRENOS"),
                                       AddNamed(t, "TareasMantto", "TAREA", "ENGRASE GENERAL")};
  // Controles tells these two apart by the address of the member, not by code or text, to choose
  // the company and the price.
  m.itv = AddNamed(t, "Controles", "CONTROL", "ITV");
  m.insurance = AddNamed(t, "Controles", "CONTROL", "SEGURO");
  // Shared by the vehicles' controls and the machine's: Controles and ControlesEqui both name
  // these two companies.
  m.itv_station = AddNamed(t, "EmpreServ", "EMPRESA", "ESTACIÓN ITV BURGOS");
  m.insurer = AddNamed(t, "EmpreServ", "EMPRESA", "SEGUROS LA PREVISORA");
    // Looked up, not added, because these rows belong to the first-run data; appending them would
    // duplicate the catalogue entries. FuelAndDriver writes the diesel code for its vehicle.
    m.diesel = t.CodeOfText("Combustibles", "COMBUSTIBLE", m.diesel_text);
    m.card = t.CodeOfText("FormaPagoCombus", "FORMA_PAGO", m.card_text);
}

}  // namespace schema::muestra
