/*
 * Turns stored issues and entries, current or historical, into worksheet rows. One column list per
 * kind drives both ends: Titulos makes the headings from it, and Reunir picks and converts the
 * fields of each record, so the two stay aligned. ReunirSalidasExcel and ReunirEntradasExcel build
 * the SQL from the conditions and from an order index, which is a position in the matching list of
 * orders. The two export functions give Exportar the headings and a gathering callback; the query
 * runs only when that callback is called.
 */
#include "app/warehouse/exportar_movimientos.h"

#include "app/calc/calc_datos.h"
#include "app/lists/texto_filtro.h"
#include "app/warehouse/moneda.h"

namespace warehouse {
namespace {

using kit::TColumnaExcel;
using kit::TFilaExcel;
using TClaseExcel = TColumnaExcel::TClase;

// Ties a worksheet column to the query field that fills it. clase goes to the kit and also selects
// the conversion in Reunir, so it must suit the field's stored type.
struct TColumnaMovimiento {
  const char* titulo;
  const char* campo;
  TClaseExcel clase;
  int ancho;
};

// One list serves both SalidaRep and HistoSaleRep, so each campo has to exist in both tables. It
// is built once and shared by reference.
const std::vector<TColumnaMovimiento>& ColumnasSalidas() {
  static const std::vector<TColumnaMovimiento> c = {
      {"FECHA", "FECHA", TClaseExcel::Fecha, 0},          {"MATRICULA VEHI", "S_MATRI_VEHI", TClaseExcel::Texto, 20},
      {"MATRICULA EQUI", "S_MATRI_EQUI", TClaseExcel::Texto, 20}, {"FAMILIA", "S_GRUPO_REPU", TClaseExcel::Texto, 30},
      {"REFERENCIA", "REFERENCIA", TClaseExcel::Texto, 30}, {"ARTICULO", "ARTICULO", TClaseExcel::Texto, 40},
      {"MARCA", "MARCA_ARTI", TClaseExcel::Texto, 20},    {"MODELO", "MODELO_ARTI", TClaseExcel::Texto, 20},
      {"TIPO", "TIPO", TClaseExcel::Texto, 30},           {"MEDIDA", "MEDIDA", TClaseExcel::Texto, 20},
      {"CANTIDAD", "CANTIDAD", TClaseExcel::Numero, 0},   {"PRECIO", "PRECIO", TClaseExcel::Numero, 0},
      {"IMPORTE", "IMPORTE", TClaseExcel::Numero, 0},     {"DESCUENTO", "DESCUENTO", TClaseExcel::Numero, 0},
      {"IMPUESTOS", "IMPUESTOS", TClaseExcel::Numero, 0}, {"TOTAL", "TOTAL", TClaseExcel::Numero, 0},
      {"PROVEEDOR", "S_PROVEEDOR", TClaseExcel::Texto, 40}};
  return c;
}

// Returned by value because the history's list is a changed copy.
std::vector<TColumnaMovimiento> ColumnasEntradas(bool historia) {
  std::vector<TColumnaMovimiento> c = {
      {"ALBARAN", "ALBARAN", TClaseExcel::Texto, 30},     {"FECHA", "FECHA", TClaseExcel::Fecha, 0},
      {"FAMILIA", "S_FAMILIA", TClaseExcel::Texto, 30},   {"REFERENCIA", "REFERENCIA", TClaseExcel::Texto, 30},
      {"ARTICULO", "ARTICULO", TClaseExcel::Texto, 40},   {"MARCA", "S_MARCA_ARTI", TClaseExcel::Texto, 20},
      {"MODELO", "S_MODELO_ARTI", TClaseExcel::Texto, 20}, {"TIPO", "TIPO", TClaseExcel::Texto, 30},
      {"MEDIDA", "MEDIDA", TClaseExcel::Texto, 20},       {"CANTIDAD", "CANTIDAD", TClaseExcel::Numero, 0},
      {"PRECIO", "PRECIO", TClaseExcel::Numero, 0},       {"IMPORTE", "IMPORTE", TClaseExcel::Numero, 0},
      {"DESCUENTO", "DESCUENTO", TClaseExcel::Numero, 0}, {"IMPUESTOS", "IMPUESTOS", TClaseExcel::Numero, 0},
      {"TOTAL", "TOTAL", TClaseExcel::Numero, 0},         {"PROVEEDOR", "S_PROVEEDOR", TClaseExcel::Texto, 40}};
  // Drops ALBARAN, which holds only while it stays the first entry; 16 columns become 15.
  if (historia) c.erase(c.begin());
  return c;
}

// Keeps order and length, so heading i stands over cell i of the rows Reunir builds from the same
// list.
std::vector<TColumnaExcel> Titulos(const std::vector<TColumnaMovimiento>& columnas) {
  std::vector<TColumnaExcel> r;
  for (const TColumnaMovimiento& c : columnas) r.push_back({c.titulo, c.clase, c.ancho});
  return r;
}

// Walks the result once, in query order, and makes one cell per entry of columnas. An empty result
// gives an empty vector.
std::vector<TFilaExcel> Reunir(const calc::CalcContext& ctx, const std::string& consulta,
                               const std::vector<TColumnaMovimiento>& columnas, const std::function<void()>& paso) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {consulta});
  engine::TEngineQuery& r = q.Abrir();
  std::vector<TFilaExcel> filas;
  for (r.First(); !r.Eof(); r.Next()) {
    TFilaExcel fila;
    for (const TColumnaMovimiento& c : columnas) {
      const engine::TField& campo = r.FieldByName(c.campo);
      // Tested before the class, so a NULL amount stays without a value instead of becoming 0, and
      // a NULL date or text is not converted at all.
      if (campo.IsNull()) {
        fila.emplace_back(std::monostate{});
      } else if (c.clase == TClaseExcel::Fecha) {
        fila.emplace_back(calc::Fecha(campo));
      } else if (c.clase == TClaseExcel::Numero) {
        fila.emplace_back(Real(LeerMonedaCero(campo)));
      } else {
        fila.emplace_back(calc::Texto(campo));
      }
    }
    filas.push_back(std::move(fila));
    // Called once per row, after the row is stored; an empty function is skipped.
    if (paso) paso();
  }
  return filas;
}

kit::TResultadoExcel Exportar(std::vector<TColumnaExcel> columnas,
                              std::function<std::vector<TFilaExcel>(const std::function<void()>&)> reunir,
                              const TExcelMovimientos& e, QString* ruta) {
  kit::TExportacionExcel x;
  x.columnas = std::move(columnas);
  x.reunir = std::move(reunir);
  // elegir is an optional pointer: without one, x.elegir keeps its default.
  if (e.elegir != nullptr) x.elegir = *e.elegir;
  x.abrir = e.abrir;
  return kit::ExportarExcel(x, ruta);
}

}  // namespace

// Each item's position is the index into kOrdenes of ReunirSalidasExcel, so the two lists must
// change together.
QStringList OrdenesExcelSalidas() {
  return {"Fecha", "Familia", "Referencia", "Artículo", "Marca", "Modelo", "Tipo", "Medida", "Proveedor"};
}

QStringList OrdenesExcelEntradas(bool historia) {
  QStringList o = {"Albarán", "Fecha", "Familia", "Referencia", "Artículo", "Marca", "Modelo", "Tipo", "Medida",
                   "Proveedor"};
  // "Fecha" moves from index 1 to 0 here, a shift ReunirEntradasExcel makes up for with orden + 1.
  if (historia) o.removeFirst();
  return o;
}

std::vector<TColumnaExcel> ColumnasExcelSalidas() { return Titulos(ColumnasSalidas()); }
std::vector<TColumnaExcel> ColumnasExcelEntradas(bool historia) { return Titulos(ColumnasEntradas(historia)); }

// historia changes only the table read; the conditions, orders and columns are the same for both.
std::vector<TFilaExcel> ReunirSalidasExcel(const calc::CalcContext& ctx, const TFiltroSalidas& f, bool historia,
                                          int orden, const std::function<void()>& paso) {
  static const char* const kOrdenes[] = {"Fecha,Articulo", "S_Grupo_Repu,Articulo", "Referencia", "Articulo",
                                         "Marca_Arti",     "Modelo_Arti",          "Tipo",       "Medida",
                                         "S_Proveedor"};
  app::lists::TTextoFiltro t(app::lists::TTextoFiltro::TUnion::Where);
  t.Clave("Matri_Vehi = ", f.vehiculo)
      .Clave("Matri_Equi = ", f.equipo)
      .Clave("Grupo_Repu = ", f.familia)
      .Clave("Cod_Articulo = ", f.articulo)
      .Clave("Proveedor = ", f.proveedor)
      .Desde("Fecha", f.del)
      .Hasta("Fecha", f.al);
  // Nothing separates the table name from the condition here, so a condition that is not empty
  // must bring its own leading space.
  std::string consulta = std::string("Select * Into Memory DbSalRep from ") + (historia ? "HistoSaleRep" : "SalidaRep") +
                         t.Resultado().toStdString();
  // Outside 0 to 8, as with -1 for no choice, the rows come without ORDER BY; 1 sorts by family
  // and then by article.
  if (orden >= 0 && orden < 9) consulta += std::string(" ORDER BY ") + kOrdenes[orden];
  return Reunir(ctx, consulta, ColumnasSalidas(), paso);
}

std::vector<TFilaExcel> ReunirEntradasExcel(const calc::CalcContext& ctx, const TCriteriosEntradas& c, bool historia,
                                           int orden, const std::function<void()>& paso) {
  // Follows the list of orders that includes "Albarán". "Familia" is item 2 there and item 1 in
  // the history, where 1 + 1 reaches the same entry.
  static const char* const kOrdenes[] = {"Albaran,Articulo", "Fecha,Articulo", "S_Familia,Articulo",
                                         "Referencia",       "Articulo",       "S_Marca_Arti",
                                         "S_Modelo_Arti",    "Tipo",           "Medida",
                                         "S_Proveedor"};
  app::lists::TTextoFiltro t(app::lists::TTextoFiltro::TUnion::Where);
  t.Clave("Familia = ", c.familia)
      .Clave("Cod_Articulo = ", c.articulo)
      .Clave("Proveedor = ", c.proveedor)
      .Desde("Fecha", c.del)
      .Hasta("Fecha", c.al);
  // In the history c.albaran is ignored, because that table keeps no delivery note to compare
  // with.
  if (!historia) t.Texto("Albaran = ", c.albaran);
  std::string consulta = std::string("Select * Into Memory DbEntraRep from ") +
                         (historia ? "HistoEntraRep" : "EntraRep") + t.Resultado().toStdString();
  // The history's list has no "Albarán" item: its orders start at "Fecha".
  const int o = historia ? orden + 1 : orden;
  if (o >= 0 && o < 10) consulta += std::string(" ORDER BY ") + kOrdenes[o];
  return Reunir(ctx, consulta, ColumnasEntradas(historia), paso);
}

kit::TResultadoExcel ExportarSalidasExcel(const calc::CalcContext& ctx, const TFiltroSalidas& f,
                                          const TExcelMovimientos& e, QString* ruta) {
  // The callback refers to ctx, f and e, so it must not be kept after this call returns.
  return Exportar(
      ColumnasExcelSalidas(),
      [&](const std::function<void()>& paso) { return ReunirSalidasExcel(ctx, f, e.historia, e.orden, paso); }, e,
      ruta);
}

kit::TResultadoExcel ExportarEntradasExcel(const calc::CalcContext& ctx, const TCriteriosEntradas& c,
                                           const TExcelMovimientos& e, QString* ruta) {
  // e.historia goes to both the headings and the rows; if the two differed, each cell would stand
  // one column away from its heading.
  return Exportar(
      ColumnasExcelEntradas(e.historia),
      [&](const std::function<void()>& paso) { return ReunirEntradasExcel(ctx, c, e.historia, e.orden, paso); }, e,
      ruta);
}

}  // namespace warehouse
