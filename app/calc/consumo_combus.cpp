/*
 * Adds up distance, hours, quantity and amount over filtered fuel rows of the main database,
 * derives the averages, and both returns them and stores them in the single row of a local result
 * table. The three calculations follow the same path: a page from 0 to 2 becomes the field suffix
 * 1 to 3, a condition is built, one SUM query runs and the figures are posted, an absent one as an
 * empty field. They differ in their handling of zero sums and of a sheet without rows.
 */
#include "app/calc/consumo_combus.h"

#include "common/util_sistema.h"

namespace calc {

namespace {

// Zero and negative totals become "no figure", which PonerTotal writes as an empty field.
std::optional<double> Positivo(double v) { return v > 0 ? std::optional<double>(v) : std::nullopt; }

// A SUM over no rows is null; keeping that apart from 0 lets the caller tell "nothing to add" from
// "adds up to zero".
std::optional<double> Suma(const engine::TEngineQuery& q, const char* campo) {
  const engine::TField& f = q.FieldByName(campo);
  return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}

// A field the result table lacks is skipped, so tables with different columns can be served by the
// same calls.
void PonerTotal(engine::TDataSet& t, const char* campo, const std::optional<double>& valor) {
  engine::TField* f = t.FindField(campo);
  if (f == nullptr) return;
  if (valor) {
    f->SetAsFloat(*valor);
  } else {
    f->Clear();
  }
}

// A value of 0 or less means no criterion. The first one added opens the clause and later ones
// extend it: route 7 with fuel 2 on page 0 gives " Where Cod_Ruta = 7 and Combustible1 = 2". The
// leading space lets the text follow a table name directly.
void FiltrarNumero(std::string& condicion, const std::string& columna, int valor) {
  if (valor <= 0) return;
  condicion += condicion.empty() ? " Where " : " and ";
  condicion += columna + " = " + std::to_string(valor);
}

// Edits the one row of a result table (appended when it is empty).
void EditarFila(TTabla& t) {
  t->First();
  if (t->IsEmpty()) {
    t->Append();
  } else {
    t->Edit();
  }
}

void Vaciar(const CalcContext& ctx, const std::string& tabla) {
  TConsulta(ctx, TBase::Local, {"Delete from " + tabla}).Ejecutar();
}

// The rows of a fuel sheet (its fields end in n) the sums cover: the
// owner's and the sheet's criteria, the driver's where asked, the dates.
std::string CondicionHoja(const std::string& n, const std::string& campo_clave, int clave, const TFiltroCombus& filtro,
                          bool con_repostado) {
  std::string condicion;
  FiltrarNumero(condicion, campo_clave, clave);
  FiltrarNumero(condicion, "Combustible" + n, filtro.combustible);
  FiltrarNumero(condicion, "Deposito" + n, filtro.deposito);
  FiltrarNumero(condicion, "Surtidor" + n, filtro.surtidor);
  FiltrarNumero(condicion, "Forma_Pago" + n, filtro.forma_pago);
  if (con_repostado) FiltrarNumero(condicion, "Repostado_Por" + n, filtro.repostado_por);
  // Both bounds are inclusive and either may be missing. With no criterion at all the condition
  // stays empty and the sums cover the whole table.
  for (const auto& [fecha, op] : {std::pair{filtro.desde, " >= '"}, std::pair{filtro.hasta, " <= '"}}) {
    if (!fecha.isValid()) continue;
    condicion += condicion.empty() ? " Where " : " and ";
    condicion += "Fecha" + n + op + common::FechaSql(fecha).toStdString() + "'";
  }
  return condicion;
}

}  // namespace

// A quantity of 40 over a distance of 500 gives 40 * 100 / 500 = 8 per 100 km, and over 5 hours 8
// per hour. Each ratio needs both of its terms above 0, which also rules out a division by zero.
ConsumptionFigures Cifras(double distancia, double horas, double cantidad, double importe) {
  ConsumptionFigures c;
  c.distancia = Positivo(distancia);
  c.horas = Positivo(horas);
  c.cantidad = Positivo(cantidad);
  c.importe = Positivo(importe);
  if (cantidad > 0 && distancia > 0) c.por_100km = cantidad * 100 / distancia;
  if (cantidad > 0 && horas > 0) c.por_hora = cantidad / horas;
  return c;
}

ConsumptionFigures CalcularConsumoMedio(const CalcContext& ctx, int pagina, std::int64_t filas,
                                        const std::string& resultado, const std::string& origen,
                                        const std::string& campo_clave, int clave, const TFiltroCombus& filtro) {
  double distancia = 0, horas = 0, cantidad = 0, importe = 0;
  // Without rows or with a page out of range the query is skipped, but the result row is still
  // written, with its figures empty.
  if (filas > 0 && pagina >= 0 && pagina <= 2) {
    const std::string n = std::to_string(pagina + 1);
    // The `false` leaves filtro.repostado_por out of this calculation.
    const std::string condicion = CondicionHoja(n, campo_clave, clave, filtro, false);
    TConsulta q(ctx, TBase::Principal,
                {"Select SUM(Km_Actual" + n + " - Km_Anterior" + n + ") as RecorridoKm,",
                 "SUM(H_Actual" + n + " - H_Anterior" + n + ") as TotHoras,",
                 "SUM(Cantidad" + n + ") as Cantidad, SUM(Total_" + n + ") as Importe ",
                 "Into Memory BdTabla from " + origen + " " + condicion});
    engine::TEngineQuery& r = q.Abrir();
    distancia = Suma(r, "RecorridoKm").value_or(0);
    horas = Suma(r, "TotHoras").value_or(0);
    cantidad = Suma(r, "Cantidad").value_or(0);
    importe = Suma(r, "Importe").value_or(0);
  }
  ConsumptionFigures c;
  // Quantity and amount count only beside some distance or hours: 40 of fuel with both at 0 leaves
  // every figure empty.
  if (distancia > 0 || horas > 0) c = Cifras(distancia, horas, cantidad, importe);
  TTabla t(ctx, TBase::Local, resultado);
  EditarFila(t);
  PonerTotal(t.t(), "TotRecoKm", c.distancia);
  PonerTotal(t.t(), "TotHoras", c.horas);
  // The same quantity goes to the distance and the hours columns, as does the amount below; just
  // the two averages differ.
  PonerTotal(t.t(), "TotConsuKm", c.cantidad);
  PonerTotal(t.t(), "TotConsuHoras", c.cantidad);
  PonerTotal(t.t(), "TotImporteKm", c.importe);
  PonerTotal(t.t(), "TotImporteHoras", c.importe);
  PonerTotal(t.t(), "TotX100Km", c.por_100km);
  PonerTotal(t.t(), "TotX1Hora", c.por_hora);
  t->Post();
  return c;
}

ConsumptionFigures CalcularConsumoMedioEqui(const CalcContext& ctx, int pagina, std::int64_t filas,
                                            const std::string& resultado, const std::string& origen,
                                            const std::string& campo_clave, int clave, const TFiltroCombus& filtro) {
  ConsumptionFigures c;
  if (filas <= 0) {
    // A sheet without rows empties the result table, where CalcularConsumoMedio would leave a row
    // of empty fields. EditarFila appends the row again on the next run that has figures.
    Vaciar(ctx, resultado);
    return c;
  }
  // Checked after the empty case, so a page out of range returns with the stored result untouched.
  if (pagina < 0 || pagina > 2) return c;
  const std::string n = std::to_string(pagina + 1);
  // The dates too: the sums cover the rows the sheet lists, no more.
  const std::string condicion = CondicionHoja(n, campo_clave, clave, filtro, true);
  TConsulta q(ctx, TBase::Principal,
              {"Select SUM(Horas_Act" + n + " - Horas_Ant" + n + ") as HorasTrab,",
               "SUM(Cantidad" + n + ") as Cantidad, SUM(Total_" + n + ") as Importe ",
               "Into Memory BdTabla from " + origen + condicion});
  engine::TEngineQuery& r = q.Abrir();
  // These sums are kept as they come, a zero or negative one included, and are empty only when
  // there was nothing to add.
  c.horas = Suma(r, "HorasTrab");
  c.cantidad = Suma(r, "Cantidad");
  c.importe = Suma(r, "Importe");
  // value_or(0) turns a missing sum into 0, so the dereferences are reached only with both values
  // present. A quantity of 30 over 6 hours gives 5.
  if (c.cantidad.value_or(0) > 0 && c.horas.value_or(0) > 0) c.por_hora = *c.cantidad / *c.horas;
  TTabla t(ctx, TBase::Local, resultado);
  EditarFila(t);
  PonerTotal(t.t(), "TotHoras", c.horas);
  PonerTotal(t.t(), "Repostado", c.cantidad);
  PonerTotal(t.t(), "TotImporte", c.importe);
  PonerTotal(t.t(), "TotX1Hora", c.por_hora);
  t->Post();
  return c;
}

ConsumptionFigures CalcularConsumoMedioRuta(const CalcContext& ctx, int pagina, std::int64_t filas, int ruta,
                                            const std::array<int, 3>& combustibles) {
  ConsumptionFigures c;
  if (filas <= 0) {
    Vaciar(ctx, "ConsuMedioRuta");
    return c;
  }
  if (pagina < 0 || pagina > 2) return c;
  const std::string n = std::to_string(pagina + 1);
  std::string condicion;
  FiltrarNumero(condicion, "Cod_Ruta", ruta);
  // `combustibles` holds one fuel per page; the range check above must come first, since it keeps
  // this index within the three entries.
  FiltrarNumero(condicion, "Combustible" + n, combustibles[static_cast<std::size_t>(pagina)]);
  TConsulta q(ctx, TBase::Principal,
              {"Select SUM(Km_Actual" + n + " - Km_Anterior" + n + ") as RecorridoKm,",
               "SUM(Cantidad" + n + ") as Cantidad, SUM(Total_" + n + ") as Importe ", "Into Memory BdTabla ",
               "from CombusRuta " + condicion});
  engine::TEngineQuery& r = q.Abrir();
  c.distancia = Suma(r, "RecorridoKm");
  c.cantidad = Suma(r, "Cantidad");
  c.importe = Suma(r, "Importe");
  // A quantity of 240 over a distance of 800 gives 30 per 100 km; if either is missing or not
  // above 0 the average stays empty while the sums are still stored.
  if (c.cantidad.value_or(0) > 0 && c.distancia.value_or(0) > 0) c.por_100km = *c.cantidad * 100 / *c.distancia;
  TTabla t(ctx, TBase::Local, "ConsuMedioRuta");
  EditarFila(t);
  PonerTotal(t.t(), "TotRecoKm", c.distancia);
  PonerTotal(t.t(), "TotConsuKm", c.cantidad);
  PonerTotal(t.t(), "TotImporteKm", c.importe);
  PonerTotal(t.t(), "TotX100Km", c.por_100km);
  t->Post();
  return c;
}

}  // namespace calc
