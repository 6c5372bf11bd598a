// The sample data set's machine controls: E-0001's inspection, due inside
// the machines' notice margin (with its notice and a note), and its
// insurance, due in the autumn.
#include <algorithm>
#include <string>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// Writes a full control record for each seed and, for one that is due, also a notice and a note.
// The three rows repeat the same machine, control and expiry date, so a change to one has to be
// carried to the others.
void ControlesEqui(TMuestra& m) {
  TSampleTables& t = m.t;
  // The machine is found by its plate text, so its row must exist before this part runs.
  const std::int32_t machine = t.CodeOfText("Equipos1", "MATRI_EQUI", "E-0001");
  // Leaves before the two control types are added, so without the machine no row at all is
  // written.
  if (machine == 0) return;
  const TNamed inspection = AddNamed(t, "ControlesEqui", "CONTROL", "REVISIÓN OCA");
  const TNamed insurance = AddNamed(t, "ControlesEqui", "CONTROL", "SEGURO");
  // The notice margin in force: the inspection falls inside it whatever
  // Config holds.
  const int margin = static_cast<int>(t.FirstNumber("Config", "DIAS_EQUIPOS"));
  // Never later than the margin, so the inspection counts as due: a margin of 30 gives 10 days, 5
  // gives 5, and 0 gives today.
  const int expiring = std::min(margin, 10);
  // Only the code comes from the table; the texts are literals that have to match the machine's
  // own row.
  const TRow machine_fields = {{"COD_EQUIPO", machine},
                               {"COD_UNIDAD", std::string("EQ-01")},
                               {"MATRI_EQUI", std::string("E-0001")},
                               {"S_EQUIPO", std::string("CARRETILLA ELEVADORA")},
                               {"EMPRE_EQUI", m.companies[0].code},
                               {"S_EMPRE_EQUI", m.companies[0].text}};
  struct TSeed {
    const TNamed* type;
    const TNamed* company;
    int expires;
    double price;
  };
  for (const TSeed& s : {TSeed{&inspection, &m.itv_station, expiring, 200.0},
                         TSeed{&insurance, &m.insurer, 200, 150.0}}) {
    // With a margin of 30 the inspection at 10 days is due and the insurance at 200 is not. A
    // margin of 200 or more would make the insurance due as well, with its own notice and note.
    const bool due = s.expires <= margin;
    // Quantity 1 without discount leaves the base equal to the amount: 200 at a tax of 21 gives 42
    // of tax and a total of 242.
    const TLineMoney money = LineMoney(1, s.price, 0, m.rates.tax);
    TRow row = machine_fields;
    // The renewal lies 365 days before the expiry, so an expiry in 10 days was renewed 355 days
    // ago, inside the 400 days of the sample.
    for (const auto& field : TRow{{"COD_CONTROL", s.type->code},
                                  {"S_CONTROL", s.type->text},
                                  {"EMPRESA_SERV", s.company->code},
                                  {"S_EMPRE_SERV", s.company->text},
                                  {"RENOVACION", m.day(s.expires - 365)},
                                  {"CADUCIDAD", m.day(s.expires)},
                                  {"CADUCADO", due},
                                  {"IMPORTE", money.amount},
                                  {"BASE_IMPONIBLE", money.base},
                                  {"TIPO_IMPUESTO", m.rates.tax_code},
                                  {"I_TIPO_IMPUESTO", m.rates.tax},
                                  {"IMPUESTOS", money.tax},
                                  {"TOTAL", money.total},
                                  {"HAY_NOTAS", std::string(due ? "SI" : "")}}) {
      row.push_back(field);
    }
    t.Append("DatosControlesEqui", row);
    // A control that is not due ends here, with its record alone and HAY_NOTAS empty.
    if (!due) continue;
    // Not built from machine_fields because the names differ: the unit goes in COD_EQUI here, and
    // the owner company only as text.
    t.Append("CaducaControlesEqui", {{"COD_EQUIPO", machine},
                                     {"COD_EQUI", std::string("EQ-01")},
                                     {"MATRI_EQUI", std::string("E-0001")},
                                     {"S_EQUIPO", std::string("CARRETILLA ELEVADORA")},
                                     {"COD_CONTROL", s.type->code},
                                     {"S_CONTROL", s.type->text},
                                     {"CADUCA", m.day(s.expires)},
                                     {"S_EMPRE_EQUI", m.companies[0].text},
                                     {"HAY_NOTAS", std::string("SI")},
                                     {"NUEVA_FECHA", m.day(s.expires)}});
    // The writer takes no memo fields: the note carries its dates only.
    TRow note = {{"COD_EQUIPO", machine},
                 {"COD_UNIDAD", std::string("EQ-01")},
                 {"MATRI_EQUI", std::string("E-0001")},
                 {"S_EQUIPO", std::string("CARRETILLA ELEVADORA")},
                 {"COD_CONTROL", s.type->code},
                 {"S_CONTROL", s.type->text},
                 {"FECHA_CADUCA", m.day(s.expires)},
                 {"NUEVA_FECHA", m.day(s.expires)}};
    // This is the row that the "SI" in HAY_NOTAS of the record and the notice refers to.
    t.Append("NotasControlesEqui", note);
  }
}

}  // namespace schema::muestra
