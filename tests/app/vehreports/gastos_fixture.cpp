/*
 * Builds the rows that the expense tests read back: vehicles, a machine and their cost lines,
 * written through Insertar with dates converted by calc::DiaMotor. SetUp creates the owners first
 * and keeps the codes that the builders and criteria then use. The seeding methods combine the
 * builders into known sums; a test runs the report with CriteriosV1 and reads its result through
 * CifraGasto. Changing a seeded amount therefore means recalculating the figures that the tests
 * expect.
 */
#include "tests/app/vehreports/gastos_fixture.h"

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"

namespace vehreports::testing {

namespace {
// Rounds to two decimals, halves away from zero. The cast truncates towards zero, so the half must
// carry the sign of v: -18.15 becomes -1815.5, then -1815 and -18.15, while adding +0.5 would give
// -18.14.
double Redondo(double v) { return static_cast<double>(static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5))) / 100; }
}  // namespace

void GastosVehiTest::SetUp() {
  CalcTest::SetUp();
  // A fixed day, later than every date the seeding methods write.
  hoy_ = QDate(2025, 6, 15);
  iva21_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
  proveedor_ = Insertar("Proveedores", {{"PROVEEDOR", "RECAMBIOS NORTE"}});
  v1_ = VehiculoGastos("1234-BCD", 80000, 10000, 0, 0);
  // The state differs from V1's default "0", so a filter on state can tell the two vehicles apart.
  v2_ = VehiculoGastos("5678-FGH", 0, 0, 1500, 500, "2");
  // Must follow v1_, whose code goes into MATRI_VEHI to tie the machine to its vehicle.
  e1_ = Insertar("Equipos1", {{"MATRI_EQUI", "E-0001"}, {"COD_EQUIPO", "EQ-1"}, {"S_TIPO_EQUI", "GRUA"},
                              {"S_MARCA_EQUI", "HIAB"}, {"S_MODELO_EQUI", "X-CLX"},
                              {"S_EMPRESA", "TRANSPORTES SUR"}, {"MATRI_VEHI", v1_}});
}

int GastosVehiTest::VehiculoGastos(const std::string& matricula, int km, int km_inicio, double horas,
                                   double horas_inicio, const std::string& estado) {
  // The unit code takes the first four characters of the plate, so "1234-BCD" gives "U-1234";
  // plates that start alike share it.
  return Insertar("Matriculas", {{"MATRICULA", matricula}, {"CONTROL_MANTTO", 0}, {"KILOMETROS", km},
                                 {"KM_INICIO", km_inicio}, {"TOTAL_HORAS", horas}, {"HORAS_INICIO", horas_inicio},
                                 {"COD_UNIDAD", "U-" + matricula.substr(0, 4)}, {"ESTADO_VEHI", estado},
                                 {"S_TIPOVEHI", "CAMION"}, {"S_MARCA", "VOLVO"}, {"S_MODELO", "FH"},
                                 {"EMPRESA", 3}, {"S_EMPRESA", "TRANSPORTES SUR"}});
}

int GastosVehiTest::LineaGasto(const std::string& tabla, int codigo, const QDate& fecha, double base,
                               double impuestos, const char* dueno, const char* campo_fecha, const char* campo_base) {
  // The owner, date and base columns are parameters because tables name them differently:
  // GastosRuta keeps its base in IMPORTE. A credit is a line with negative amounts, such as -15
  // and -3.15 for a total of -18.15.
  return Insertar(tabla, {{dueno, codigo},
                          {campo_fecha, calc::DiaMotor(fecha)},
                          {campo_base, base},
                          {"IMPUESTOS", impuestos},
                          {"TOTAL", Redondo(base + impuestos)}});
}

int GastosVehiTest::TrabajoExterno(const std::string& tabla, int codigo, const QDate& fecha, double mob,
                                   double impu_mob, double mat, double impu_mat, const char* dueno) {
  // The totals are plain sums, without the rounding of LineaGasto: labour 100 + 21 and material 50
  // + 10.5 give 121, 60.5 and 181.5.
  return Insertar(tabla, {{dueno, codigo},
                          {"FECHA_INI", calc::DiaMotor(fecha)},
                          {"BASE_IMPONIBLE_MOB", mob},
                          {"IMPUESTOS_MOB", impu_mob},
                          {"TOTAL_MOB", mob + impu_mob},
                          {"BASE_IMPONIBLE_MAT", mat},
                          {"IMPUESTOS_MAT", impu_mat},
                          {"TOTAL_MAT", mat + impu_mat},
                          {"TOTAL", mob + impu_mob + mat + impu_mat}});
}

int GastosVehiTest::Repostaje(const std::string& tabla, int codigo, int linea, const QDate& fecha, double total,
                              double importe, int combustible, const char* dueno, const char* campo_total) {
  const std::string n = std::to_string(linea);
  TFila fila = {{dueno, codigo}, {"FECHA" + n, calc::DiaMotor(fecha)}, {std::string(campo_total) + n, total}};
  // A negative amount leaves the column out of the insert, whereas zero is written.
  if (importe >= 0) fila.push_back({"IMPORTE" + n, importe});
  if (combustible > 0) fila.push_back({"COMBUSTIBLE" + n, combustible});
  return Insertar(tabla, fila);
}

int GastosVehiTest::Control(const std::string& tabla, int codigo, const QDate& fecha, double base, double tasa,
                            double consorcio, double impuestos, const char* dueno) {
  // The fee and the surcharge count even in a run without taxes: 300 + 20 + 5 gives 325, and the
  // 63 of taxes brings TOTAL to 388.
  return Insertar(tabla, {{dueno, codigo},
                          {"RENOVACION", calc::DiaMotor(fecha)},
                          {"BASE_IMPONIBLE", base},
                          {"TASA_TRAFICO", tasa},
                          {"CONSORCIO", consorcio},
                          {"IMPUESTOS", impuestos},
                          {"TOTAL", base + tasa + consorcio + impuestos}});
}

int GastosVehiTest::Multa(const std::string& tabla, int vehiculo, const QDate& fecha, double importe) {
  return Insertar(tabla, {{"MATRICULA", vehiculo}, {"FECHA", calc::DiaMotor(fecha)}, {"IMPORTE", importe}});
}

// Without taxes V1 adds up to 190 maintenance, 200 fuel, 325 controls and 90 fines, 805 in all;
// the taxes 21 + 10.5 + 8.4 + 63 raise it to 907.90.
void GastosVehiTest::SembrarGastosV1() {
  LineaGasto("HorasRepMantto", v1_, QDate(2024, 3, 10), 100, 21);
  LineaGasto("RepuMantto", v1_, QDate(2024, 3, 10), 50, 10.5);
  // A history row inside the period, so it must be added to the live lines.
  LineaGasto("HistoHorRepMantto", v1_, QDate(2024, 1, 15), 40, 8.4);
  const int c = Repostaje("Combustible", v1_, 1, QDate(2024, 5, 5), 120);
  Cambiar("Combustible", c, {{"FECHA2", calc::DiaMotor(QDate(2024, 6, 1))}, {"TOTAL_2", 80.0}});
  // One day before the period of CriteriosV1, so its 500 must stay out of the fuel figure.
  Repostaje("HistoCombustible", v1_, 1, QDate(2023, 12, 31), 500);
  Control("DatosControles", v1_, QDate(2024, 4, 1), 300, 20, 5, 63);
  Multa("Multas", v1_, QDate(2024, 7, 1), 90);
  // The machine: labour 200 less 20, a refuelling 62,50 less 6,25.
  Insertar("HorRepManttoEqui", {{"COD_EQUIPO", e1_},
                                {"FECHA", calc::DiaMotor(QDate(2024, 2, 1))},
                                {"IMPORTE", 200.0},
                                {"DESCUENTO", 20.0},
                                {"BASE_IMPONIBLE", 180.0},
                                {"IMPUESTOS", 37.8},
                                {"TOTAL", 217.8}});
  Insertar("CombusEqui", {{"COD_EQUIPO", e1_},
                          {"FECHA1", calc::DiaMotor(QDate(2024, 2, 2))},
                          {"IMPORTE1", 62.5},
                          {"DESCUENTO_1", 6.25},
                          {"TOTAL_1", 56.25}});
}

int GastosVehiTest::RepuestoGasto(const char* tabla, const char* articulo, double cantidad, double precio,
                                  const QDate& fecha, TFila extra) {
  // Issue tables, recognised by a case-sensitive "Sal" in their name as in "SalidaRep" or
  // "HistoSaleRep", use other columns for vehicle and article than "RepuMantto".
  const bool salida = std::string(tabla).find("Sal") != std::string::npos;
  const double importe = cantidad * precio;
  TFila fila = {{salida ? "MATRI_VEHI" : "MATRICULA", v1_},
                {salida ? "ARTICULO" : "REPUESTOS", articulo},
                {"FECHA", calc::DiaMotor(fecha)},
                {"CANTIDAD", cantidad},
                {"PRECIO", precio},
                {"IMPORTE", importe},
                {"BASE_IMPONIBLE", importe},
                {"TIPO_IMPUESTO", iva21_},
                {"IMPUESTOS", Redondo(importe * 0.21)},
                {"TOTAL", Redondo(importe * 1.21)},
                {"PROVEEDOR", proveedor_},
                {"S_PROVEEDOR", "RECAMBIOS NORTE"}};
  // Extra cells go after the defaults, so a column can appear twice. The ESCOBILLA line sends
  // PROVEEDOR as proveedor_ and then as 0, and the supplier test counts on the 0 when it expects
  // two lines out of three.
  fila.insert(fila.end(), extra.begin(), extra.end());
  return Insertar(tabla, fila);
}

void GastosVehiTest::SembrarRepuestosV1() {
  RepuestoGasto("RepuMantto", "FILTRO ACEITE", 2, 12.5, QDate(2024, 3, 10), {{"COD_MANTTO", 7}, {"NOTAS", "CAMBIO"}});
  // Repeats the article, quantity, date and COD_MANTTO of the line above; the parts test expects
  // the pair to be listed once.
  RepuestoGasto("SalidaRep", "FILTRO ACEITE", 2, 12.5, QDate(2024, 3, 10), {{"COD_MANTTO", 7}});
  RepuestoGasto("SalidaRep", "ESCOBILLA", 1, 40, QDate(2024, 4, 2), {{"OBSERVACIONES", "DIRECTA"}, {"PROVEEDOR", 0}, {"S_PROVEEDOR", ""}});
}

// Returns a fresh copy that each test may narrow, for instance by category or dates. It needs v1_
// from SetUp.
TCriteriosInformes GastosVehiTest::CriteriosV1(bool con_impuestos) const {
  TCriteriosInformes c;
  c.Tipo = 10;
  c.SoloMatriSel = true;
  c.Vehiculo = v1_;
  c.FechaDesde = QDate(2024, 1, 1);
  c.FechaHasta = QDate(2024, 12, 31);
  c.ConImpuestos = con_impuestos;
  return c;
}

double GastosVehiTest::CifraGasto(int codigo, int orden, const char* campo) {
  calc::TConsulta q(ctx(), calc::TBase::Local,
                    {"Select * Into Memory DbCifraGasto from ListaGastos",
                     "Where Matricula = " + std::to_string(codigo) + " and Orden_Tarea = " + std::to_string(orden)});
  q.Abrir();
  if (q.q().IsEmpty()) return -1;
  // Rounding lets tests compare sums of decimals exactly, such as 21 + 8.4 with 29.4. Since -1
  // marks a missing row, seed no figure that comes to -1.
  return Redondo(calc::Numero(q.Campo(campo)));
}

}  // namespace vehreports::testing
