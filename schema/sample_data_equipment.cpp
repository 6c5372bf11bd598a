// The sample data set's machines.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// ---- Machines.
void Equipos(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const auto& companies = m.companies;
  const TNamed forklift = AddNamed(t, "TiposEqui", "EQUIPO", "CARRETILLA ELEVADORA");
  const TNamed generator = AddNamed(t, "TiposEqui", "EQUIPO", "GRUPO ELECTRÓGENO");
  const TNamed toyota = AddNamed(t, "MarcasEqui", "MARCA", "TOYOTA");
  const TNamed himoinsa = AddNamed(t, "MarcasEqui", "MARCA", "HIMOINSA");
  const TNamed store = AddNamed(t, "LocaEqui", "LOCALIZACION", "ALMACÉN");
  struct TMachineSeed {
    const char* plate;
    const char* number;
    const TNamed* type;
    const TNamed* make;
    double hours;
  };
  for (const TMachineSeed& e : {TMachineSeed{"E-0001", "EQ-01", &forklift, &toyota, 3250.5},
                                TMachineSeed{"E-0002", "EQ-02", &generator, &himoinsa, 812.0}}) {
    t.Append("Equipos1", {{"MATRI_EQUI", std::string(e.plate)},
                          {"COD_EQUIPO", std::string(e.number)},
                          {"TIPO_EQUI", e.type->code},
                          {"S_TIPO_EQUI", e.type->text},
                          {"MARCA_EQUI", e.make->code},
                          {"S_MARCA_EQUI", e.make->text},
                          {"EMPRESA", companies[0].code},
                          {"S_EMPRESA", companies[0].text},
                          {"LOCALIZACION", store.code},
                          {"S_LOCALIZACION", store.text},
                          {"FECHA_ALTA", day(-kSampleOldestDays)},
                          {"ESTADO_EQUI", std::string("0")},
                          {"HORAS_TRABAJO", e.hours}});
  }
}

}  // namespace schema::muestra
