/*
 * Runs the editing session of a document's child lines, which are changed in the main database
 * while the editor is open. AnotarLinea copies a line to a local journal and notes it in
 * asientos_; the first note of each line tells how the line stood before. Aceptar compares that
 * state with the present one to move stock, rebuild issue rows and clear the marks, while Cancelar
 * writes the old state back. Both then empty the journal, so a session ends with one of them.
 * ReservarCodigo and ReclaveDocumentoNuevo deal with a new document whose final code differs from
 * the one its lines were given.
 */
#include "app/calc/edicion_documento.h"

#include <map>
#include <set>
#include <utility>

#include "app/calc/plazos_mantto.h"
#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"

namespace calc {

namespace {

// For any other action the 0 tells AnotarLinea to keep the ACCION copied from the line. That is
// also the way an 'S', which is not produced here, can get into the notes.
char LetraAccion(int accion) {
  switch (accion) {
    case 1: return 'A';
    case 2: return 'M';
    case 3: return 'E';
    case 4: return 'R';
    default: return 0;
  }
}

// Lines that did not exist before the document was opened: Cancel deletes
// them.
bool EsNueva(char accion) { return accion == 'A' || accion == 'S'; }
// Lines whose stock goes out at Accept as a whole: the new ones and the
// renewed ones (new items handed over).
bool EsAlta(char accion) { return EsNueva(accion) || accion == 'R'; }

// The flags of a line as committed.
void QuitarMarcas(const TTablaLineas& tabla, engine::TDataSet& linea) {
  // LimpiarMarcas writes these same values by SQL at Accept; a mark added to one belongs in the
  // other too.
  linea.FieldByName("ACCION").SetAsString(" ");
  if (tabla.modificado) linea.FieldByName("MODIFICADO").SetAsBoolean(false);
  if (tabla.piezas) {
    linea.FieldByName("COD_ARTICULO_OLD").SetAsInteger(0);
    linea.FieldByName("CANTIDAD_OLD").SetAsFloat(0);
  }
}

// The SQL is appended to q, so q must arrive without text. A missing code gives an empty result
// and no error, which is why callers test IsEmpty.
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
  // A vehicle with neither counter above 0, or one not found, leaves just the record code and date
  // noted.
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

// An empty string means the quantity is accepted. Mode 2 weighs only the increase against the
// stock, because the old quantity has already left it: from 4 to 10 with 5 in stock needs 6 more
// and is refused, while 4 to 9 passes.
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

// The line must exist in the main database when this runs, so a new line is noted after it is
// inserted, and a change or deletion before it is made. Otherwise the journal would hold the new
// values and Cancelar could not bring back the old ones.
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
  // Set after the field copy, which would otherwise overwrite the letter with the line's own
  // ACCION.
  if (const char letra = LetraAccion(accion); letra != 0) diario.Campo("ACCION").SetAsString(std::string(1, letra));
  if (tabla.piezas) {
    diario.Campo("COD_ARTICULO_OLD").SetAsInteger(codigo_old);
    diario.Campo("CANTIDAD_OLD").SetAsFloat(cantidad_old);
  }
  // The journal row has its own CODIGO, so journals with one of these fields keep the code of the
  // original line there.
  if (engine::TField* dotacion = diario->FindField("COD_DOTACION")) dotacion->SetAsInteger(linea);
  if (engine::TField* combus = diario->FindField("COD_COMBUS_RUTA")) combus->SetAsInteger(linea);
  if (tabla.diario == "AuxRuedas") AnotarSustitucion(ctx_, fila.q(), diario.t(), linea);
  if (engine::TField* campo = diario->FindField("MODIFICADO"); campo != nullptr && tabla.modificado) {
    campo->SetAsBoolean(modificado);
  }
  diario->Post();
  const std::string letra = diario.Campo("ACCION").AsString();
  // The address of tabla is stored and later compared, so tabla must be an element of this
  // document's tipo_.lineas; an equal copy would never be found again. The letter is read back
  // from the journal since it may have come from the copied line, and an empty one becomes a
  // blank.
  asientos_.push_back({&tabla, diario.Campo("CODIGO").AsInteger(), linea, letra.empty() ? ' ' : letra[0]});
}

// A line changed twice and then deleted has three notes, M, M and E; the first is the one whose
// journal copy predates the session, so the later ones are ignored. The pointers lead into
// asientos_ and must not be used once BorrarDiario has cleared it.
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

std::vector<TEdicionDocumento::TLineaAnotada> TEdicionDocumento::LineasAnotadas() const {
  std::vector<TLineaAnotada> lineas;
  for (const TTablaLineas& tabla : tipo_.lineas) {
    for (const TAsiento* asiento : PrimerosAsientos(tabla)) {
      lineas.push_back({&tabla, asiento->linea, asiento->accion, asiento->fila_diario});
    }
  }
  return lineas;
}

// Gives each noted part line two states: before, from the journal, and now, from the main
// database. A line changed from 2 of article 8 to 3 of article 9 yields {8, 2} and {9, 3}. A
// deleted line has just the first state, and a line added and removed again has neither.
std::vector<TEdicionDocumento::TEfecto> TEdicionDocumento::EfectosPiezas() const {
  std::vector<TEfecto> efectos;
  const TTablaLineas* piezas = tipo_.Piezas();
  if (piezas == nullptr) return efectos;
  const bool clave_es_linea = tipo_.clave_salida_linea == "CODIGO";
  auto estado = [&](const engine::TDataSet& fila, int linea) {
    TEstadoPieza e;
    // A line not taken from the warehouse counts as absent, so switching the flag off returns its
    // units and switching it on takes them.
    if (!fila.FieldByName("DESCONT_ALMA").AsBoolean()) return e;
    e.hay = true;
    e.articulo = Entero(fila.FieldByName(tipo_.campo_articulo));
    e.cantidad = Numero(fila.FieldByName("CANTIDAD"));
    // When the key is the line's own code it comes from the note, because CODIGO in a journal row
    // is the code of that row and not of the line.
    e.clave = clave_es_linea ? linea : Entero(fila.FieldByName(tipo_.clave_salida_linea));
    return e;
  };
  for (const TAsiento* asiento : PrimerosAsientos(*piezas)) {
    TEfecto efecto{asiento->linea, {}, {}};
    // New and renewed lines get no earlier state, so their whole quantity goes out. For a renewal
    // this means the replaced items are not returned to stock.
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

// Stored stock does not move until Aceptar, so the staged lines are applied on top of it here.
// With 10 in stock and a line raised from 4 to 6, the answer is 10 + 4 - 6 = 8.
double TEdicionDocumento::StockDisponibleArticulo(int articulo) const {
  TCurrency disponible = CantidadEnAlmacen(ctx_, articulo);
  for (const TEfecto& efecto : EfectosPiezas()) {
    if (efecto.antes.hay && efecto.antes.articulo == articulo)
      disponible += app::shell::Moneda(efecto.antes.cantidad);
    if (efecto.ahora.hay && efecto.ahora.articulo == articulo)
      disponible -= app::shell::Moneda(efecto.ahora.cantidad);
  }
  return app::shell::Real(disponible);
}

void TEdicionDocumento::LimpiarMarcas(const TTablaLineas& tabla) const {
  std::string set = "Update " + tabla.detalle + " Set Accion = ' '";
  if (tabla.modificado) set += ", Modificado = False";
  if (tabla.piezas) set += ", Cod_Articulo_Old = 0, Cantidad_Old = 0";
  // For a line deleted during the session the update matches no row and does nothing.
  for (const TAsiento* asiento : PrimerosAsientos(tabla)) {
    TConsulta q(ctx_, TBase::Principal, {set, "Where Codigo = :c"});
    q.Param("c").SetAsInteger(asiento->linea);
    q.Ejecutar();
  }
}

// Undoes one line according to its first note: a new line is deleted, a line still present is
// overwritten with its journal copy, and a deleted one is appended again from that copy.
void TEdicionDocumento::Restaurar(const TTablaLineas& tabla, TTabla& detalle, const TAsiento& asiento) const {
  const bool existe = detalle->Locate("CODIGO", asiento.linea);
  if (EsNueva(asiento.accion)) {
    if (existe) detalle->Delete();
    return;
  }
  TConsulta copia(ctx_, TBase::Local);
  LeerFila(copia, tabla.diario, asiento.fila_diario);
  if (copia.q().IsEmpty()) return;
  const bool renovada = asiento.accion == 'R';
  std::vector<engine::TValue> propios;  // a renewed line's own leaving data
  if (existe) {
    detalle->Edit();
    if (renovada) {
      // Saved before the copy below, which brings the renewal's leaving data from the journal into
      // these same fields.
      for (const std::string& campo : tabla.campos_renovacion) propios.push_back(detalle.Campo(campo).Value());
    }
  } else {
    detalle->Append();
  }
  CopiarCamposIguales(copia.q(), detalle.t());
  if (renovada) {
    for (std::size_t i = 0; i < tabla.campos_renovacion.size(); ++i) {
      engine::TField& campo = detalle.Campo(tabla.campos_renovacion[i]);
      if (existe) {
        campo.SetValue(propios[i]);
      } else {
        // The line was deleted, so its own values are gone; the fields are emptied so that the
        // renewal's data does not stay on it.
        campo.Clear();
      }
    }
  }
  // Must follow the copy, which also carries over the journal's action letter and old article and
  // quantity.
  QuitarMarcas(tabla, detalle.t());
  detalle->Post();
  // Called after Post, with the old code first and the new one second, so that a listener can
  // redirect whatever refers to the line.
  if (!existe && LineaRepuesta) LineaRepuesta(tabla, asiento.linea, Entero(detalle.Campo("CODIGO")));
  // Issue rows keyed by the document code need no change, as that code comes back with the copied
  // fields.
  if (existe || !tabla.piezas || tipo_.clave_salida_linea != "CODIGO") return;
  // The line is back under a new code: its issue rows follow it.
  TConsulta salidas(ctx_, TBase::Principal,
                    {"Update SalidaRep Set " + tipo_.clave_salida + " = :n", "Where " + tipo_.clave_salida + " = :v"});
  salidas.Param("n").SetAsInteger(Entero(detalle.Campo("CODIGO")));
  salidas.Param("v").SetAsInteger(asiento.linea);
  salidas.Ejecutar();
}

// Deletes by the noted row codes, repeated notes included, and not the whole table, so journal
// rows that this session did not add stay.
void TEdicionDocumento::BorrarDiario() {
  for (const TAsiento& asiento : asientos_) {
    TConsulta q(ctx_, TBase::Local, {"Delete from " + asiento.tabla->diario, "Where Codigo = :c"});
    q.Param("c").SetAsInteger(asiento.fila_diario);
    q.Ejecutar();
  }
  asientos_.clear();
}

// Meant to run after CambiarStock: it tests the stock that is left. Taking 5 from 3 leaves -2, and
// the exception then keeps Aceptar from reaching Confirmar.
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
    // Net change per article over all lines, positive when units come back: a line going from 2 to
    // 5 gives +2 - 5 = -3. The map also makes the stock updates run in ascending article order.
    std::map<int, TCurrency> cambios;
    std::set<int> articulos;
    // Holds the article and key of both states, so that after a change of article the issue row of
    // the old one is rebuilt as well as that of the new one.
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
      // A net of zero, such as units moved from one line to another, needs no stock update, yet
      // the article still goes through the minimum check and the issue rebuild below.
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
    // The journal and the notes are still in place at this point, so the user can try again or
    // cancel.
    throw EErrorAceptar(nuevo_ ? "Error al AÑADIR registro." : "Error al EDITAR registro.", e.what());
  }
  // Comes after the commit because the journal is what Cancelar restores from if the commit fails.
  BorrarDiario();
  return escritas;
}

TTablasEscritas TEdicionDocumento::Cancelar() {
  TTablasEscritas escritas;
  bool restaurar = false;
  for (const TTablaLineas& tabla : tipo_.lineas) {
    restaurar = restaurar || !PrimerosAsientos(tabla).empty();
    // The line tables are reported even when nothing was noted and no row was touched.
    escritas.insert(tabla.detalle);
  }
  // Nothing staged: nothing to restore, and no transaction.
  if (restaurar) {
    TUnidadTrabajo uow(ctx_);
    for (const TTablaLineas& tabla : tipo_.lineas) {
      const std::vector<const TAsiento*> primeros = PrimerosAsientos(tabla);
      if (primeros.empty()) continue;
      TTabla detalle(ctx_, TBase::Principal, tabla.detalle);
      for (const TAsiento* asiento : primeros) Restaurar(tabla, detalle, *asiento);
    }
    uow.Confirmar();
  }
  // An exception while restoring skips this, so the old values remain in the journal.
  BorrarDiario();
  return escritas;
}

// Gives the code the next record is expected to get, 311 after 310. No row is inserted to hold it,
// so another workstation can be given the same number; ReclaveDocumentoNuevo settles that case
// once the real code is known.
int ReservarCodigo(const CalcContext& ctx, const std::string& tabla) {
  TTabla t(ctx, TBase::Principal, tabla);
  return static_cast<int>(t->GetLastAutoIncValue()) + 1;
}

TTablasEscritas ReclaveDocumentoNuevo(const CalcContext& ctx, TEdicionDocumento& edicion, int reservado, int dado,
                                      const TFilasPropietario& propietario) {
  TTablasEscritas escritas;
  if (dado == reservado) return escritas;
  const TTipoDocumento& tipo = edicion.Tipo();
  // Only the rows this session added: the other document's rows, and those
  // another workstation is staging for the same owner under the shared
  // code, stay where they are.
  for (const TEdicionDocumento::TLineaAnotada& anotada : edicion.LineasAnotadas()) {
    // Modified and deleted lines existed before the session, so they do not carry the reserved
    // code on its account.
    if (!EsAlta(anotada.accion)) continue;
    const TTablaLineas& lineas = *anotada.tabla;
    TConsulta q(ctx, TBase::Principal,
                {"Update " + lineas.detalle + " Set " + tipo.clave + " = :nuevo",
                 "Where Codigo = :linea and " + tipo.clave + " = :viejo and " + propietario.Columna(lineas.detalle) +
                     " = :v"});
    // With 311 reserved and 312 given, a line moves to 312 only if it still has 311 and belongs to
    // this owner.
    q.Param("nuevo").SetAsInteger(dado);
    q.Param("linea").SetAsInteger(anotada.linea);
    q.Param("viejo").SetAsInteger(reservado);
    q.Param("v").SetAsInteger(propietario.codigo);
    if (q.Ejecutar() > 0) escritas.insert(lineas.detalle);
  }
  // Issue rows the other document's Accept built from our lines under the
  // shared code are rebuilt from its own lines.
  if (const TTablaLineas* piezas = tipo.Piezas(); piezas && tipo.clave_salida_linea == tipo.clave) {
    TConsulta q(ctx, TBase::Principal,
                {"Select * Into Memory DbPiezas from " + piezas->detalle,
                 "Where " + tipo.clave + " = :c and " + propietario.Columna(piezas->detalle) + " = :v",
                 "and Descont_Alma = True"});
    // The lines already carry the new code by now, so they are looked up under dado, while the
    // issue rows to rebuild are those under reservado. Kinds whose issue rows are keyed by the
    // line's own code skip this block, since a new document code does not affect that key.
    q.Param("c").SetAsInteger(dado);
    q.Param("v").SetAsInteger(propietario.codigo);
    std::set<int> articulos;
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) articulos.insert(Entero(q.Campo(tipo.campo_articulo)));
    for (int articulo : articulos) RehacerSalidas(ctx, tipo, articulo, reservado);
    if (!articulos.empty()) escritas.insert("SalidaRep");
  }
  edicion.FijarDocumento(dado);
  return escritas;
}

}  // namespace calc
