/*
 * Deletes a record from the outside in, inside one unit of work: stock, issue rows, lines, the
 * record, then the caller's own step. The order matters, because the quantities to return are read
 * from the lines, and the owner that selects the lines is read from the record. Confirmar comes
 * last, so leaving earlier confirms nothing.
 */
#include "app/kit/borrar_documento.h"

#include "app/calc/calc_datos.h"
#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"
#include "app/shell/line_money.h"

namespace kit {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;

// Passes an empty map, so each line table is matched by `campo_propietario`.
bool BorrarDocumento(const calc::CalcContext& ctx, const calc::TTipoDocumento& tipo, const std::string& tabla,
                    int codigo, const std::string& campo_propietario,
                    const std::function<void(const std::string&)>& paso, const std::function<void(int)>& tras) {
  return BorrarDocumento(ctx, tipo, tabla, codigo, campo_propietario, {}, paso, tras);
}

bool BorrarDocumento(const calc::CalcContext& ctx, const calc::TTipoDocumento& tipo, const std::string& tabla,
                    int codigo, const std::string& campo_propietario,
                    const std::map<std::string, std::string>& columnas_propias,
                    const std::function<void(const std::string&)>& paso, const std::function<void(int)>& tras) {
  const auto hecho = [&](const std::string& nombre) {
    if (paso) paso(nombre);
  };
  calc::TUnidadTrabajo uow(ctx);
  TConsulta registro(ctx, TBase::Principal, {"Select * Into Memory DbDocumento from " + tabla, "Where Codigo = :c"});
  registro.Param("c").SetAsInteger(codigo);
  registro.Abrir();
  if (registro.q().IsEmpty()) return false;
  const int propietario = Entero(registro.Campo(campo_propietario));
  // Lines must match both document and owner. With key "Cod_Accidente" and owner column
  // "Matricula" the text is "Where Cod_Accidente = :d and Matricula = :p"; a table found in
  // `columnas_propias` gets its own column instead.
  const auto de_este_en = [&](const std::string& detalle) {
    const auto propia = columnas_propias.find(detalle);
    return "Where " + tipo.clave + " = :d and " +
           (propia == columnas_propias.end() ? campo_propietario : propia->second) + " = :p";
  };
  const auto parametros = [&](TConsulta& q) {
    q.Param("d").SetAsInteger(codigo);
    q.Param("p").SetAsInteger(propietario);
  };

  if (const calc::TTablaLineas* piezas = tipo.Piezas()) {
    TConsulta q(ctx, TBase::Principal,
                {"Select * Into Memory BdTabla From " + piezas->detalle, de_este_en(piezas->detalle)});
    parametros(q);
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      // Lines not marked as taken from the warehouse have nothing to give back.
      if (!q.Campo("DESCONT_ALMA").AsBoolean()) continue;
      const int articulo = Entero(q.Campo(tipo.campo_articulo.empty() ? "COD_ARTICULO" : tipo.campo_articulo));
      calc::DevolverStock(ctx, articulo, app::shell::LeerMonedaCero(q.Campo("CANTIDAD")));
      // Checked after the return, so that it sees the new stock.
      calc::ComprobarStockMinimo(ctx, articulo, true);
    }
  }
  // Runs for types without part lines as well.
  calc::BorrarSalidasDocumento(ctx, tipo, codigo);
  hecho("stock");

  for (const calc::TTablaLineas& lineas : tipo.lineas) {
    TConsulta q(ctx, TBase::Principal, {"Delete from " + lineas.detalle, de_este_en(lineas.detalle)});
    parametros(q);
    q.Ejecutar();
  }
  hecho("lineas");
  {
    TConsulta q(ctx, TBase::Principal, {"Delete from " + tabla, "Where Codigo = :c"});
    q.Param("c").SetAsInteger(codigo);
    q.Ejecutar();
  }
  hecho("registro");
  // Called before Confirmar, so an exception thrown here leaves the deletion unconfirmed.
  if (tras) tras(propietario);
  uow.Confirmar();
  return true;
}

}  // namespace kit
