#include "app/calc/edicion_documento.h"

#include <map>
#include <set>
#include <utility>

#include "app/calc/plazos_mantto.h"
#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"

namespace calc {

namespace {

char LetraAccion(int accion) {
  switch (accion) {
    case 1: return 'A';
    case 2: return 'M';
    case 3: return 'E';
    case 4: return 'R';
    default: return 0;
  }
}

// Lines that did not exist before the document was opened.
bool EsAlta(char accion) { return accion == 'A' || accion == 'R' || accion == 'S'; }

void LeerFila(TConsulta& q, const std::string& tabla, int codigo) {
  q.Linea("Select * Into Memory DbFila from " + tabla).Linea("Where Codigo = :c");
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
}

// A tyre record's substitution: the record's code and date, and the
// vehicle's kilometres, or its hours when it has no kilometres.
void AnotarSustitucion(const CalcContext& ctx, const engine::TDataSet& rueda, engine::TDataSet& diario, int codigo) {
  diario.FieldByName("COD_RUEDA").SetAsInteger(codigo);
  diario.FieldByName("FECHA_SUSTI").Assign(rueda.FieldByName("FECHA"));
  TConsulta v(ctx, TBase::Principal,
              {"Select Kilometros, Total_Horas Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  v.Param("c").SetAsInteger(Entero(rueda.FieldByName("MATRICULA")));
  v.Abrir();
  const int km = v.q().IsEmpty() ? 0 : Entero(v.Campo("KILOMETROS"));
  const double horas = v.q().IsEmpty() ? 0 : Numero(v.Campo("TOTAL_HORAS"));
  if (km < 1) {
    if (horas > 0) {
      diario.FieldByName("HORAS").SetAsFloat(HorasEnteras(Numero(rueda.FieldByName("HORAS"))));
      diario.FieldByName("HORAS_SUSTI").SetAsFloat(horas);
    }
  } else {
    diario.FieldByName("KILOMETROS").Assign(rueda.FieldByName("KILOMETROS"));
    diario.FieldByName("KM_SUSTI").SetAsInteger(km);
  }
}

}  // namespace

QString ComprobarCantidadPieza(int modo, double cantidad, double cantidad_old, double disponible,
                               double existencias) {
  const QString mayor = QStringLiteral("La Cantidad es mayor que las existencias");
  if (modo == 1) {
    if (cantidad > disponible) return mayor;
    if (cantidad == 0) return QStringLiteral("La Cantidad debe ser mayor de 0");
  } else if (modo == 2 && cantidad > cantidad_old && cantidad - cantidad_old > existencias) {
    return mayor;
  }
  return {};
}

TEdicionDocumento::TEdicionDocumento(const CalcContext& ctx, const TTipoDocumento& tipo, int documento, bool nuevo)
    : ctx_(ctx), tipo_(tipo), documento_(documento), nuevo_(nuevo) {}

void TEdicionDocumento::AnotarLinea(const TTablaLineas& tabla, int linea, int accion, bool modificado,
                                    int codigo_old, double cantidad_old) {
  TConsulta fila(ctx_, TBase::Principal);
  LeerFila(fila, tabla.detalle, linea);
  if (fila.q().IsEmpty()) {
    throw engine::EDatabaseError("Line " + std::to_string(linea) + " of " + tabla.detalle + " not found");
  }
  TTabla diario(ctx_, TBase::Local, tabla.diario);
  diario->Append();
  CopiarCamposIguales(fila.q(), diario.t());
  if (const char letra = LetraAccion(accion); letra != 0) diario.Campo("ACCION").SetAsString(std::string(1, letra));
  if (tabla.piezas) {
    diario.Campo("COD_ARTICULO_OLD").SetAsInteger(codigo_old);
    diario.Campo("CANTIDAD_OLD").SetAsFloat(cantidad_old);
  }
  if (engine::TField* dotacion = diario->FindField("COD_DOTACION")) dotacion->SetAsInteger(linea);
  if (tabla.diario == "AuxRuedas") AnotarSustitucion(ctx_, fila.q(), diario.t(), linea);
  if (engine::TField* campo = diario->FindField("MODIFICADO"); campo != nullptr && tabla.modificado) {
    campo->SetAsBoolean(modificado);
  }
  diario->Post();
  const std::string letra = diario.Campo("ACCION").AsString();
  asientos_.push_back({&tabla, diario.Campo("CODIGO").AsInteger(), linea, letra.empty() ? ' ' : letra[0]});
}

std::vector<const TEdicionDocumento::TAsiento*> TEdicionDocumento::PrimerosAsientos(
    const TTablaLineas& tabla) const {
  std::vector<const TAsiento*> primeros;
  std::set<int> vistos;
  for (const TAsiento& asiento : asientos_) {
    if (asiento.tabla != &tabla) continue;
    if (vistos.insert(asiento.linea).second) primeros.push_back(&asiento);
  }
  return primeros;
}

std::vector<TEdicionDocumento::TEfecto> TEdicionDocumento::EfectosPiezas() const {
  std::vector<TEfecto> efectos;
  const TTablaLineas* piezas = tipo_.Piezas();
  if (piezas == nullptr) return efectos;
  const bool clave_es_linea = tipo_.clave_salida_linea == "CODIGO";
  auto estado = [&](const engine::TDataSet& fila, int linea) {
    TEstadoPieza e;
    if (!fila.FieldByName("DESCONT_ALMA").AsBoolean()) return e;
    e.hay = true;
    e.articulo = Entero(fila.FieldByName(tipo_.campo_articulo));
    e.cantidad = Numero(fila.FieldByName("CANTIDAD"));
    e.clave = clave_es_linea ? linea : Entero(fila.FieldByName(tipo_.clave_salida_linea));
    return e;
  };
  for (const TAsiento* asiento : PrimerosAsientos(*piezas)) {
    TEfecto efecto{asiento->linea, {}, {}};
    if (!EsAlta(asiento->accion)) {
      TConsulta antes(ctx_, TBase::Local);
      LeerFila(antes, piezas->diario, asiento->fila_diario);
      if (!antes.q().IsEmpty()) efecto.antes = estado(antes.q(), asiento->linea);
    }
    TConsulta ahora(ctx_, TBase::Principal);
    LeerFila(ahora, piezas->detalle, asiento->linea);
    if (!ahora.q().IsEmpty()) efecto.ahora = estado(ahora.q(), asiento->linea);
    efectos.push_back(efecto);
  }
  return efectos;
}

double TEdicionDocumento::StockDisponibleArticulo(int articulo) const {
  TCurrency disponible = CantidadEnAlmacen(ctx_, articulo);
  for (const TEfecto& efecto : EfectosPiezas()) {
    if (efecto.antes.hay && efecto.antes.articulo == articulo) disponible += app::shell::Moneda(efecto.antes.cantidad);
    if (efecto.ahora.hay && efecto.ahora.articulo == articulo) disponible -= app::shell::Moneda(efecto.ahora.cantidad);
  }
  return app::shell::Real(disponible);
}

void TEdicionDocumento::LimpiarMarcas(const TTablaLineas& tabla) const {
  std::string set = "Update " + tabla.detalle + " Set Accion = ' '";
  if (tabla.modificado) set += ", Modificado = False";
  if (tabla.piezas) set += ", Cod_Articulo_Old = 0, Cantidad_Old = 0";
  TConsulta q(ctx_, TBase::Principal, {set, "Where " + tipo_.clave + " = :cod"});
  q.Param("cod").SetAsInteger(documento_);
  q.Ejecutar();
}

void TEdicionDocumento::BorrarDiario() {
  for (const TAsiento& asiento : asientos_) {
    TConsulta q(ctx_, TBase::Local, {"Delete from " + asiento.tabla->diario, "Where Codigo = :c"});
    q.Param("c").SetAsInteger(asiento.fila_diario);
    q.Ejecutar();
  }
  asientos_.clear();
}

void TEdicionDocumento::ComprobarExistencias(int articulo) const {
  TConsulta q(ctx_, TBase::Principal,
              {"Select Articulo, Cantidad Into Memory DbStock from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(articulo);
  q.Abrir();
  if (!q.q().IsEmpty() && Numero(q.Campo("Cantidad")) < 0) {
    throw std::runtime_error("La Cantidad es mayor que las existencias: " + Texto(q.Campo("Articulo")).toStdString());
  }
}

TTablasEscritas TEdicionDocumento::Aceptar() {
  TTablasEscritas escritas;
  try {
    TUnidadTrabajo uow(ctx_);
    if (AntesDelStock) AntesDelStock();
    std::map<int, TCurrency> cambios;
    std::set<int> articulos;
    std::set<std::pair<int, int>> pares;
    for (const TEfecto& efecto : EfectosPiezas()) {
      for (const auto& [e, signo] : {std::pair{efecto.antes, 1}, std::pair{efecto.ahora, -1}}) {
        if (!e.hay) continue;
        cambios[e.articulo] += signo * app::shell::Moneda(e.cantidad);
        articulos.insert(e.articulo);
        pares.insert({e.articulo, e.clave});
      }
    }
    for (const auto& [articulo, cambio] : cambios) {
      if (cambio == 0) continue;
      CambiarStock(ctx_, articulo, cambio);
      // The check the line editors made is repeated here, under the
      // article's lock: another workstation may have taken the units since.
      if (cambio < 0) ComprobarExistencias(articulo);
    }
    for (int articulo : articulos) ComprobarStockMinimo(ctx_, articulo, true);
    if (TrasPasoStock) TrasPasoStock();
    for (const auto& [articulo, clave] : pares) RehacerSalidas(ctx_, tipo_, articulo, clave);
    if (!pares.empty()) escritas.insert({"StockRep", "StockMinRep", "SalidaRep"});
    for (const TTablaLineas& tabla : tipo_.lineas) {
      LimpiarMarcas(tabla);
      escritas.insert(tabla.detalle);
    }
    uow.Confirmar();
  } catch (const std::exception& e) {
    throw EErrorAceptar(nuevo_ ? "Error al AÑADIR registro." : "Error al EDITAR registro.", e.what());
  }
  BorrarDiario();
  return escritas;
}

TTablasEscritas TEdicionDocumento::Cancelar() {
  TTablasEscritas escritas;
  {
    TUnidadTrabajo uow(ctx_);
    for (const TTablaLineas& tabla : tipo_.lineas) {
      const std::vector<const TAsiento*> primeros = PrimerosAsientos(tabla);
      if (!primeros.empty()) {
        TTabla detalle(ctx_, TBase::Principal, tabla.detalle);
        for (const TAsiento* asiento : primeros) {
          const bool existe = detalle->Locate("CODIGO", asiento->linea);
          if (EsAlta(asiento->accion)) {
            if (existe) detalle->Delete();
            continue;
          }
          TConsulta copia(ctx_, TBase::Local);
          LeerFila(copia, tabla.diario, asiento->fila_diario);
          if (copia.q().IsEmpty()) continue;
          if (existe) {
            detalle->Edit();
          } else {
            detalle->Append();
          }
          CopiarCamposIguales(copia.q(), detalle.t());
          detalle->Post();
        }
      }
      LimpiarMarcas(tabla);
      escritas.insert(tabla.detalle);
    }
    uow.Confirmar();
  }
  BorrarDiario();
  return escritas;
}

}  // namespace calc
