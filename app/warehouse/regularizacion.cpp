/*
 * Writes, filters and undoes stock regularisations. EscribirRegularizacion stores the difference
 * between the old and the new quantity, and DeshacerRegularizacion later adds that stored value
 * back to the stock. Both deletion functions end in DeshacerRegularizacion, row by row.
 * Condiciones builds the one text used by the screen's filter and by the deletion by criteria.
 */
#include "app/warehouse/regularizacion.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/stock_repuestos.h"
#include "app/calc/tipos_importe.h"
#include "app/warehouse/existencias.h"
#include "app/warehouse/reintento.h"
#include "common/util_sistema.h"

namespace warehouse {

using calc::Entero;

namespace {

// The conditions, joined by " and ", each only when set.
QString Condiciones(const TFiltroRegularizacion& f, bool familias) {
  // Carries no "Where", because it also serves as a filter expression; the deletion by criteria
  // puts it in front itself.
  QString texto;
  const auto anadir = [&](const QString& parte) {
    common::AnadirAnd(texto);
    texto += parte;
  };
  if (familias && f.familia > 0) anadir(QString("Grupo = %1").arg(f.familia));
  if (f.articulo > 0) anadir(QString("Cod_Articulo = %1").arg(f.articulo));
  if (f.proveedor > 0) anadir(QString("Proveedor = %1").arg(f.proveedor));
  if (f.del.isValid()) anadir("Fecha_Rev >= '" + common::FechaSql(f.del) + "'");
  if (f.al.isValid()) anadir("Fecha_Rev <= '" + common::FechaSql(f.al) + "'");
  return texto;
}

}  // namespace

std::string TextoFiltroRegularizacion(const TFiltroRegularizacion& filtro, bool familias) {
  return calc::Ansi(Condiciones(filtro, familias));
}

void EscribirRegularizacion(const calc::CalcContext& ctx, int articulo, TCurrency antes) {
  calc::TConsulta art(ctx, calc::TBase::Principal,
                      {"Select * Into Memory DbStock from StockRep", "Where Codigo = :c"});
  art.Param("c").SetAsInteger(articulo);
  art.Abrir();
  if (art.q().IsEmpty()) return;
  calc::TTabla regula(ctx, calc::TBase::Principal, "RegularizarStockRep");
  // With a filter on, Locate could miss the article's row and a second one would be appended.
  regula->SetFiltered(false);
  if (regula->Locate("COD_ARTICULO", articulo)) {
    regula->Edit();
  } else {
    regula->Append();
  }
  for (const char* campo : {"ARTICULO", "REFERENCIA", "PROVEEDOR", "S_PROVEEDOR", "PRECIO", "TIPO_DESCUENTO",
                            "TIPO_IMPUESTO", "GRUPO", "S_GRUPO", "MARCA_ARTI", "S_MARCA_ARTI", "MODELO_ARTI",
                            "S_MODELO_ARTI", "MEDIDA_NEU"}) {
    regula.Campo(campo).Assign(art.Campo(campo));
  }
  regula.Campo("COD_ARTICULO").SetAsInteger(articulo);
  const TCurrency despues = LeerMonedaCero(art.Campo("CANTIDAD"));
  EscribirMoneda(regula.Campo("CANTIDAD_ANT"), antes);
  EscribirMoneda(regula.Campo("CANTIDAD"), despues);
  // Old minus new, so that adding it back restores the old quantity: from 10 to 7 stores 3, and
  // the undo gives 7 + 3 = 10.
  EscribirMoneda(regula.Campo("DIFERENCIA"), antes - despues);
  regula.Campo("OBSERVACIONES").SetAsString(calc::Ansi(QString("Regularización por Inventario")));
  regula.Campo("REVISADO").SetAsBoolean(true);
  // Without a valid date in the article, a rewritten row keeps the FECHA_REV it had.
  if (calc::Fecha(art.Campo("FECHA_REV")).isValid()) regula.Campo("FECHA_REV").Assign(art.Campo("FECHA_REV"));
  EscribirBloque(regula.t(), BloqueDeCodigos(ctx, despues, LeerMonedaCero(art.Campo("PRECIO")),
                                             Entero(art.Campo("TIPO_DESCUENTO")),
                                             Entero(art.Campo("TIPO_IMPUESTO"))));
  regula.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  regula->Post();
}

bool DeshacerRegularizacion(const calc::CalcContext& ctx, int codigo) {
  bool hecho = false;
  const bool ok = ConReintento([&] {
    // ConReintento may run this body again, so each round starts from false.
    hecho = false;
    calc::TUnidadTrabajo uow(ctx);
    calc::TTabla regula(ctx, calc::TBase::Principal, "RegularizarStockRep");
    regula->SetFiltered(false);
    // Leaves without raising, so ConReintento returns true; `hecho` is what tells a missing row
    // from an undone one.
    if (!regula->Locate("CODIGO", codigo)) return;
    // The delete locks the row and refuses one changed since it was read.
    const int articulo = Entero(regula.Campo("COD_ARTICULO"));
    // Both values are read before the Delete, while the table still stands on the row.
    const TCurrency diferencia = LeerMonedaCero(regula.Campo("DIFERENCIA"));
    regula->Delete();
    if (articulo > 0 && SumarStock(ctx, articulo, diferencia)) calc::ComprobarStockMinimo(ctx, articulo, true);
    // Comes after the delete and the stock change so that they are confirmed together; `hecho` is
    // set only once this has succeeded.
    uow.Confirmar();
    hecho = true;
  });
  return ok && hecho;
}

int EliminarRegularizaciones(const calc::CalcContext& ctx, const std::vector<int>& codigos) {
  int hechos = 0;
  // Each row has its own unit of work. A row given up at the retry question counts 0 and the loop
  // goes on; another error ends the loop, and the rows already undone stay so.
  for (int codigo : codigos) hechos += DeshacerRegularizacion(ctx, codigo) ? 1 : 0;
  return hechos;
}

int EliminarRegularizacionesCriterio(const calc::CalcContext& ctx, const TFiltroRegularizacion& criterios) {
  QString condicion = Condiciones(criterios, ctx.Config().Familia_Repu);
  if (!condicion.isEmpty()) condicion = " Where " + condicion;
  // The keys are read in full and the query ends with its block before the first deletion, so the
  // deletions do not disturb the reading.
  std::vector<int> codigos;
  {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Codigo Into Memory DbRegula from RegularizarStockRep" + calc::Ansi(condicion)});
    engine::TEngineQuery& r = q.Abrir();
    for (r.First(); !r.Eof(); r.Next()) codigos.push_back(Entero(r.FieldByName("Codigo")));
  }
  return EliminarRegularizaciones(ctx, codigos);
}

}  // namespace warehouse
