// The sample data set's protective equipment (EquiposEpi, DatosEpi).
#include <string>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// Adds two items to the equipment catalogue, then hands one of each to the first person in
// m.people. The codes returned for the catalogue rows link the issue rows to them, so the
// catalogue comes first. Personal must have run before, since the person, the company and the job
// are read from what it and the catalogues left in m.
void Epi(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  // ---- Protective equipment: two catalogue items, one of each handed to
  // the first driver, both far from their expiry.
  {
    const TNamed gloves = AddNamed(t, "EquiposEpi", "EQUIPO", "GUANTES DE TRABAJO",
                                   {{"VIDA", 1}, {"TIEMPO", std::string("A")}, {"S_VIDA", std::string("1 AÑOS")},
                                    {"PRECIO", 12.5}, {"TOTAL", 12.5}});
    const TNamed boots = AddNamed(t, "EquiposEpi", "EQUIPO", "BOTAS DE SEGURIDAD",
                                  {{"VIDA", 12}, {"TIEMPO", std::string("M")}, {"S_VIDA", std::string("12 MESES")},
                                   {"PRECIO", 7.5}, {"TOTAL", 7.5}});
    const TPerson& p = m.people[0];
    struct TIssueSeed {
      const TNamed* item;
      // Days from today, negative for the past. Both lives are taken as 365 days: the gloves
      // handed over at -30 expire at 335, the boots at -60 expire at 305.
      int delivered;
      int expires;
      const char* life;
      int years_or_months;
      const char* unit;
      double price;
    };
    // Life, unit and price repeat the catalogue rows above as literals; a change to one has to be
    // made in both.
    for (const TIssueSeed& s : {TIssueSeed{&gloves, -30, 335, "1 AÑOS", 1, "A", 12.5},
                                TIssueSeed{&boots, -60, 305, "12 MESES", 12, "M", 7.5}}) {
      // One unit with no discount or tax, so amount, base and total all equal the price. TPerson
      // does not hold the NIF, so it is written here again and must match the first driver's in
      // Personal.
      t.Append("DatosEpi", {{"FECHAENTREGA", day(s.delivered)},
                            {"FECHACADUCA", day(s.expires)},
                            {"CANTIDAD", 1.0},
                            {"S_EQUIPO", s.item->text},
                            {"COD_EQUIPO", s.item->code},
                            {"PERSONAL", p.name.code},
                            {"S_PERSONAL", p.name.text},
                            {"EMPRESA", p.company->code},
                            {"S_EMPRESA", p.company->text},
                            {"NIF", std::string("12345678Z")},
                            {"CARGO", m.driver_job.code},
                            {"S_CARGO", m.driver_job.text},
                            {"ESTADO_PERSONA", std::string("0")},
                            {"DESCONT_ALMA", false},
                            {"VIDA", s.years_or_months},
                            {"TIEMPO", std::string(s.unit)},
                            {"S_VIDA", std::string(s.life)},
                            {"PRECIO", s.price},
                            {"IMPORTE", s.price},
                            {"BASE_IMPONIBLE", s.price},
                            {"TOTAL", s.price},
                            {"ACCION", std::string(" ")}});
    }
  }
}

}  // namespace schema::muestra
