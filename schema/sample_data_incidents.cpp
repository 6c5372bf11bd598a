// The sample data set's accidents and fines: an accident of the first
// truck, closed, with one line of each kind (its part bought outside the
// warehouse), and a fine of its driver with a linked document; an older
// accident of the same truck in history, with its labour and outside
// workshop lines.
#include <string>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

namespace {

// The driver's data as the accident editor writes them from the first
// driver's record (NIF, licences, telephones).
const std::string kDatosConductor =
    "N.I.F : 12345678Z\nPermisos de Conducir: B, C, C+E\nTeléfono: 947100200\nMovil: 600100200";

}  // namespace

// Works in two independent blocks, one for the live tables and one for the history tables, both on
// the first truck, its driver and the same mechanic. The vehicles, people (at least four),
// articles (at least two), workshops (at least two) and rates must be filled in `m` before the
// call, since the vectors are read by index without a bounds check.
void Accidentes(TMuestra& m) {
  TSampleTables& t = m.t;
  const engine::TEngineDate today = m.today;
  // Used where a row needs a single offset from today; the accidents keep a plain date instead,
  // because several of their fields are worked out from it.
  const auto day = [&m](int offset) { return m.day(offset); };
  const TRates& rates = m.rates;
  const auto& workshops = m.workshops;
  const std::vector<TPerson>& people = m.people;
  const std::vector<TVehicle>& vehicles = m.vehicles;
  const std::vector<TArticle>& articles = m.articles;
  // ---- Accidents and fines: an accident of the first truck, closed, with
  // one line of each kind (its part bought outside the warehouse), and a
  // fine of its driver with a linked document.
  {
    const TVehicle& v = vehicles.front();
    const TPerson& driver = people[0];
    const TPerson& mechanic = people[3];
    const TArticle& a = articles[1];
    // The accident's one base date: it enters the workshop that day (30 days ago) and leaves at
    // `date + 4` (26 days ago). DIAS_TALLER is written as a separate 4, so the exit date and that
    // count must change together.
    const engine::TEngineDate date = today - 30;
    // The money of the four lines is worked out first because the accident row carries their
    // totals, while the lines themselves can only be written afterwards, once the accident has a
    // code.
    const TLineMoney work = LineMoney(2.5, mechanic.hourly, 0, rates.tax);
    // The one line here that takes the discount from the rates; the labour and outside lines pass
    // 0.
    const TLineMoney part = LineMoney(1, a.price, rates.discount, rates.tax);
    const TLineMoney outside = LineMoney(3, 40.0, 0, rates.tax);
    const TLineMoney material = LineMoney(1, 50.0, 0, rates.tax);
    // Append returns the code that ties the three detail rows below to this accident. TOTAL_MOB
    // holds only the mechanic's labour and TOTAL_MAT only the part; the outside workshop's labour
    // and materials go together into TOTAL_REP_EXT, so TOTAL adds up all four lines with nothing
    // counted twice.
    const std::int32_t accident = t.Append(
        "Accidentes", {{"MATRICULA", v.plate.code},         {"S_MATRICULA", v.plate.text},
                       {"COD_UNIDAD", v.unit},              {"ESTADO_VEHI", std::string("0")},
                       {"FECHA", TDay{date}},               {"CONDUCTOR", driver.name.code},
                       {"S_CONDUCTOR", driver.name.text},   {"TALLER", workshops[0].code},
                       {"S_TALLER", workshops[0].text},     {"ENTRA_TALLER", TDay{date}},
                       {"SALE_TALLER", TDay{date + 4}},     {"DIAS_TALLER", std::int32_t{4}},
                       {"KILOMETROS", v.km - 3000},         {"FACTURA", std::string("F-ACC-01")},
                       {"MATRICULA_CON", std::string("9876-KLM")},
                       {"MARCA_CON", std::string("SEAT")},  {"MODELO_CON", std::string("IBIZA")},
                       {"SEGURO_CON", std::string("MUTUA DEL NORTE")},
                       {"DATOS_CONDUCTOR", kDatosConductor},
                       {"TOTAL_MOB", work.total},           {"TOTAL_MAT", part.total},
                       {"TOTAL_REP_EXT", outside.total + material.total},
                       {"TOTAL", work.total + part.total + outside.total + material.total}});
    // The 2.5 hours repeat the quantity given to LineMoney for `work`; changing one without the
    // other would leave the amounts at odds with the hours shown.
    t.Append("HorasRepAccidentes", {{"MATRICULA", v.plate.code},      {"S_MATRICULA", v.plate.text},
                                    {"COD_ACCIDENTE", accident},      {"FECHA", TDay{date}},
                                    {"OPERARIO", mechanic.name.code}, {"S_OPERARIO", mechanic.name.text},
                                    {"HORAS_TRABAJO", 2.5},           {"PRECIO_HORA", mechanic.hourly},
                                    {"IMPORTE", work.amount},         {"DESCUENTO", work.discount},
                                    {"BASE_IMPONIBLE", work.base},    {"TIPO_IMPUESTO", rates.tax_code},
                                    {"IMPUESTOS", work.tax},          {"TOTAL", work.total}});
    // Quantity and price repeat what `part` was worked out from, and the discount's code comes
    // from the same rates as its value, so the row agrees with itself.
    t.Append("RepuAccidentes", {{"MATRICULA", v.plate.code},         {"COD_ACCIDENTE", accident},
                                {"FECHA", TDay{date}},               {"COD_ARTICULO", a.name.code},
                                {"ARTICULO", a.name.text},           {"REFERENCIA", a.reference},
                                {"CANTIDAD", 1.0},                   {"PRECIO", a.price},
                                {"IMPORTE", part.amount},            {"TIPO_DESCUENTO", rates.discount_code},
                                {"DESCUENTO", part.discount},        {"BASE_IMPONIBLE", part.base},
                                {"TIPO_IMPUESTO", rates.tax_code},   {"IMPUESTOS", part.tax},
                                {"TOTAL", part.total},               {"DESCONT_ALMA", false}});
    // Done by the second workshop from the accident's date to the next day, inside the four-day
    // stay recorded on the accident. The 3 hours at 40.0 repeat the arguments of `outside`, and
    // this row's TOTAL is the same sum as the accident's TOTAL_REP_EXT.
    t.Append("RepExternaAcci", {{"MATRICULA", v.plate.code},         {"S_MATRICULA", v.plate.text},
                                {"COD_ACCIDENTE", accident},         {"TALLER", workshops[1].code},
                                {"S_TALLER", workshops[1].text},     {"FECHA_INI", TDay{date}},
                                {"FECHA_FIN", TDay{date + 1}},       {"HORAS_TALLER", 3.0},
                                {"PRECIO_HORA", 40.0},               {"IMPORTE_MOB", outside.amount},
                                {"BASE_IMPONIBLE_MOB", outside.base}, {"TIPO_IMPU_MOB", rates.tax_code},
                                {"IMPUESTOS_MOB", outside.tax},      {"TOTAL_MOB", outside.total},
                                {"IMPORTE_MAT", material.amount},    {"BASE_IMPONIBLE_MAT", material.base},
                                {"TIPO_IMPU_MAT", rates.tax_code},   {"IMPUESTOS_MAT", material.tax},
                                {"TOTAL_MAT", material.total},       {"TOTAL", outside.total + material.total}});
    // The fine stands apart from the accident: it has its own date, ten days later, and carries no
    // accident code. S_NIF repeats the number inside `kDatosConductor`, so both must change
    // together.
    const std::int32_t fine = t.Append(
        "Multas", {{"MATRICULA", v.plate.code},       {"S_MATRICULA", v.plate.text},
                   {"COD_UNIDAD", v.unit},            {"FECHA", day(-20)},
                   {"EXPEDIENTE", std::string("EXP-2024-0117")},
                   {"IMPORTE", 200.0},                {"CONDUCTOR", driver.name.code},
                   {"S_CONDUCTOR", driver.name.text}, {"S_NIF", std::string("12345678Z")},
                   {"DOC_VIN", std::string("X")}});
    // Linked to the fine by the code just returned; the file name contains the same text as the
    // fine's EXPEDIENTE.
    t.Append("DocVinc", {{"COD_MULTA", fine}, {"DOCUMENTO", std::string("Documentos/denuncia_EXP-2024-0117.pdf")}});
  }
  // ---- The history: an accident moved there, its code taken from the
  // live table as a move keeps it.
  {
    const TVehicle& v = vehicles.front();
    const TPerson& driver = people[0];
    const TPerson& mechanic = people[3];
    // In the workshop 200 days ago and out 198 days ago, which matches the 2 in DIAS_TALLER.
    const engine::TEngineDate date = today - 200;
    const TLineMoney work = LineMoney(4, mechanic.hourly, 0, rates.tax);
    const TLineMoney outside = LineMoney(2, 45.0, 0, rates.tax);
    // Kept in a variable that can be changed because the same row is written twice, the second
    // time with its code added. There are no parts or outside materials, so TOTAL is just the
    // mechanic's labour plus the outside labour.
    TRow record = {{"MATRICULA", v.plate.code},        {"S_MATRICULA", v.plate.text},
                   {"COD_UNIDAD", v.unit},             {"ESTADO_VEHI", std::string("0")},
                   {"FECHA", TDay{date}},              {"CONDUCTOR", driver.name.code},
                   {"S_CONDUCTOR", driver.name.text},  {"TALLER", workshops[0].code},
                   {"S_TALLER", workshops[0].text},    {"ENTRA_TALLER", TDay{date}},
                   {"SALE_TALLER", TDay{date + 2}},    {"DIAS_TALLER", std::int32_t{2}},
                   {"KILOMETROS", v.km - 20000},       {"FACTURA", std::string("FA-2025-031")},
                   {"DESCRIPCION", std::string("Golpe lateral al maniobrar en el muelle de carga.")},
                   {"DANOS_PRO", std::string("Puerta lateral y retrovisor derecho.")},
                   {"MATRICULA_CON", std::string("4321-GHJ")}, {"MARCA_CON", std::string("RENAULT")},
                   {"MODELO_CON", std::string("KANGOO")},
                   {"DATOS_CONDUCTOR", kDatosConductor},
                   {"CONDUCTOR_CON", std::string("MIGUEL TORRES VEGA")},
                   {"DATOS_CONDUC_CON", std::string("N.I.F : 71234567K\nTeléfono: 615200300")},
                   {"DANOS_AJE", std::string("Paragolpes delantero.")},
                   {"TOTAL_MOB", work.total},          {"TOTAL_MAT", 0.0},
                   {"TOTAL_REP_EXT", outside.total},   {"TOTAL", work.total + outside.total}};
    // The row passes through the live table only to obtain its code. It has to be removed again,
    // or the same accident would stand both there and in the history.
    const std::int32_t spent = t.Append("Accidentes", record);
    t.Remove("Accidentes", spent);
    // The code is known only after the live append, so it joins the row here, just before the
    // history copy is written.
    record.push_back({"COD_ACCIDENTE", spent});
    t.Append("HistoAccidentes", record);
    // The detail rows go straight to their history tables, with no pass through the live ones, and
    // carry `spent` so that they match the history copy. The 4.0 hours repeat the quantity behind
    // `work`.
    t.Append("HistoHorRepAcci", {{"MATRICULA", v.plate.code},      {"S_MATRICULA", v.plate.text},
                                 {"COD_ACCIDENTE", spent},         {"FECHA", TDay{date}},
                                 {"OPERARIO", mechanic.name.code}, {"S_OPERARIO", mechanic.name.text},
                                 {"HORAS_TRABAJO", 4.0},           {"PRECIO_HORA", mechanic.hourly},
                                 {"IMPORTE", work.amount},         {"DESCUENTO", work.discount},
                                 {"BASE_IMPONIBLE", work.base},    {"TIPO_IMPUESTO", rates.tax_code},
                                 {"IMPUESTOS", work.tax},          {"TOTAL", work.total}});
    // Labour only, 2 hours at 45.0 as in `outside`: the material fields are left out, and TOTAL
    // equals both TOTAL_MOB and the accident's TOTAL_REP_EXT.
    t.Append("HistoRepExtAcci", {{"MATRICULA", v.plate.code},          {"S_MATRICULA", v.plate.text},
                                 {"COD_ACCIDENTE", spent},             {"TALLER", workshops[1].code},
                                 {"S_TALLER", workshops[1].text},      {"FECHA_INI", TDay{date}},
                                 {"FECHA_FIN", TDay{date + 1}},        {"HORAS_TALLER", 2.0},
                                 {"PRECIO_HORA", 45.0},                {"IMPORTE_MOB", outside.amount},
                                 {"BASE_IMPONIBLE_MOB", outside.base}, {"TIPO_IMPU_MOB", rates.tax_code},
                                 {"IMPUESTOS_MOB", outside.tax},       {"TOTAL_MOB", outside.total},
                                 {"TOTAL", outside.total}});
    HistoVehiculo(m, v);
  }
}

}  // namespace schema::muestra
