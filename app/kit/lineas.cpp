/*
 * Builds and shows the line lists of a document: column and label descriptions, the labour money
 * rules, and the list object that reads and displays the rows. A description names the table, key
 * columns, date column and visible columns, and TListaLineas works from it without knowing the
 * kind of line. Refrescar reads the rows into filas_, turns each field into text through
 * TextoColumna, updates the shared page state and then asks for the totals. The permission checks
 * rely on filas_, so they answer for the last refresh. FilaNavegador works out row moves from
 * numbers alone.
 */
#include "app/kit/lineas.h"

#include <algorithm>
#include <array>

#include "app/calc/tipos_importe.h"
#include "app/lists/totales_lineas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace kit {

namespace {

using TClase = TColumnaLinea::TClase;

// Compares the text of the name, not the pointer. Any name other than Descuentos is looked up as a
// tax.
app::shell::TCurrency Tasa(calc::TTasas& tasas, const char* tabla, int codigo) {
  const bool descuento = QLatin1String(tabla) == QLatin1String("Descuentos");
  return descuento ? tasas.Descuento(codigo) : tasas.Impuesto(codigo);
}

// The rates come from `tasas`, one reading per list shown.
QString TextoColumna(calc::TTasas& tasas, const TColumnaLinea& c, const engine::TDataSet& f) {
  switch (c.clase) {
    case TClase::Fecha: {
      const QDate d = calc::Fecha(f.FieldByName(c.campo));
      // An invalid date gives a blank cell.
      return d.isValid() ? d.toString("dd/MM/yyyy") : QString();
    }
    case TClase::Texto: {
      const QString texto = calc::Texto(f.FieldByName(c.campo));
      // The second column is read only when the first is empty and the description names a
      // fallback.
      if (!texto.isEmpty() || c.respaldo == nullptr) return texto;
      return calc::Texto(f.FieldByName(c.respaldo));
    }
    case TClase::Importe: {
      const engine::TField& campo = f.FieldByName(c.campo);
      // Null and zero differ here: null leaves the cell blank, zero is shown as an amount.
      return campo.IsNull() ? QString() : common::FormatearImporte(calc::Numero(campo));
    }
    case TClase::Tasa: {
      const int codigo = calc::Entero(f.FieldByName(c.campo));
      // The field holds a code, and the cell shows its rate. Code 0 or below means none chosen and
      // stays blank, whereas a real code whose rate is 0 shows that 0.
      return codigo > 0 ? common::FormatearImporte(app::shell::Real(Tasa(tasas, c.tabla, codigo)))
                        : QString();
    }
    case TClase::Calculado: {
      // A parts line's money, only when it has a quantity or a price.
      using app::shell::Moneda;
      const app::shell::TCurrency cantidad = app::shell::LeerMonedaCero(f.FieldByName("CANTIDAD")),
                                  precio = app::shell::LeerMonedaCero(f.FieldByName("PRECIO"));
      if (cantidad <= 0 && precio <= 0) return {};
      // Worked out from quantity, price and the two codes on each refresh, for columns whose value
      // is not read from the row.
      const app::shell::TLineMoney m = app::shell::LineMoney(
          cantidad, precio, tasas.Descuento(calc::Entero(f.FieldByName("TIPO_DESCUENTO"))),
          tasas.Impuesto(calc::Entero(f.FieldByName("TIPO_IMPUESTO"))));
      const QLatin1String campo(c.campo);
      // Here c.campo is the name of a result and not of a table field. Any name other than the two
      // tested gives the total.
      const app::shell::TCurrency valor = campo == QLatin1String("IDescuento")      ? m.Descuento
                                          : campo == QLatin1String("BaseImponible") ? m.BaseImponible
                                                                                    : m.Total;
      return common::FormatearImporte(app::shell::Real(valor));
    }
  }
  return {};
}

// The constructors declare these names and Refrescar enables them from the same array, so an
// action added here is handled in both places.
const std::array<const char*, 4> kAcciones = {"AccionAnadir", "AccionEditar", "AccionEliminar",
                                              "AccionOcultarColumnas"};

QStringList Acciones() {
  QStringList nombres;
  for (const char* accion : kAcciones) nombres << QLatin1String(accion);
  return nombres;
}

}  // namespace

// Hours x price wins over the typed amount when both are positive: 2 hours at 30 with 50 typed
// give 60, and 0 hours give the 50. A negative amount counts as 0. The tests run on the converted
// values, the same ones that are multiplied.
app::shell::TLineMoney ImportesManoObra(double horas, double precio, double importe, double tipo_descuento,
                                        double tipo_impuesto) {
  const app::shell::TCurrency h = app::shell::Moneda(horas), p = app::shell::Moneda(precio),
                              i = app::shell::Moneda(importe);
  const app::shell::TCurrency base = h > 0 && p > 0 ? app::shell::Producto(h, p) : (i > 0 ? i : 0);
  return app::shell::LineMoney(base, app::shell::Moneda(tipo_descuento), app::shell::Moneda(tipo_impuesto));
}

// Has the same signature as ImportesManoObra so that a description can use either as its rule.
// Hours and price are left unnamed because they do not count: 2 hours at 30 with 50 typed give 50.
app::shell::TLineMoney ImportesImporteTecleado(double, double, double importe, double tipo_descuento,
                                               double tipo_impuesto) {
  const app::shell::TCurrency i = app::shell::Moneda(importe);
  return app::shell::LineMoney(i > 0 ? i : 0, app::shell::Moneda(tipo_descuento),
                               app::shell::Moneda(tipo_impuesto));
}

namespace {

// The money columns a labour and a parts line show alike, amount to total.
void AnadirColumnasImporte(std::vector<TColumnaLinea>& columnas) {
  using TClase = TColumnaLinea::TClase;
  // Appends to the end, so callers must put their leading columns in first and any trailing ones
  // afterwards.
  columnas.insert(columnas.end(), {{"Importe", TClase::Importe, "IMPORTE"},
                                   {"% Dcto.", TClase::Tasa, "TIPO_DESCUENTO", "Descuentos"},
                                   {"Descuento", TClase::Importe, "DESCUENTO"},
                                   {"Base Imponible", TClase::Importe, "BASE_IMPONIBLE"},
                                   {"% Aplicado", TClase::Tasa, "TIPO_IMPUESTO", "Impuestos"},
                                   {"Impuestos", TClase::Importe, "IMPUESTOS"},
                                   {"Total", TClase::Importe, "TOTAL"}});
}

}  // namespace

std::vector<TColumnaLinea> ColumnasManoObra(const char* titulo_fecha) {
  using TClase = TColumnaLinea::TClase;
  // Hours use the amount class as well, so they get the amount format and are blank when null.
  std::vector<TColumnaLinea> columnas = {{titulo_fecha, TClase::Fecha, "FECHA"},
                                         {"Operario", TClase::Texto, "S_OPERARIO"},
                                         {"Horas Trabajo", TClase::Importe, "HORAS_TRABAJO"},
                                         {"Precio Hora", TClase::Importe, "PRECIO_HORA"}};
  AnadirColumnasImporte(columnas);
  return columnas;
}

// Takes the leading columns by value, extends that copy and returns it; the supplier has to come
// after the shared money columns.
std::vector<TColumnaLinea> ColumnasMaterial(std::vector<TColumnaLinea> cabeza) {
  using TClase = TColumnaLinea::TClase;
  cabeza.insert(cabeza.end(), {{"Cantidad", TClase::Importe, "CANTIDAD"}, {"Precio", TClase::Importe, "PRECIO"}});
  AnadirColumnasImporte(cabeza);
  cabeza.push_back({"Proveedor", TClase::Texto, "S_PROVEEDOR"});
  return cabeza;
}

TDescripcionLineas DescripcionTrabajoExterno(const char* tabla, const char* rejilla,
                                             const TTitulosTrabajoExterno& titulos) {
  // The braces fill the members by position, so their order must follow the declaration of
  // TDescripcionLineas. The members set afterwards by name do not depend on it.
  TDescripcionLineas d{tabla,
                       rejilla,
                       nullptr,
                       "TRABAJO",
                       "Fecha_Ini",
                       false,
                       QStringLiteral("Error al editar Trabajos Externos."),
                       QStringLiteral("Error al eliminar Trabajos Externos."),
                       QStringLiteral("La base de datos de Trabajos Externos está vacía."),
                       ColumnasTrabajoExterno(titulos),
                       EtiquetasTrabajoExterno()};
  d.totales = TTotalesLineas::TrabajoExterno;
  d.tipo_descuento = "TIPO_DESCTO_MOB";
  // The same title field feeds the labour tax rate column in ColumnasTrabajoExterno, so the list
  // and the line dialog read the tax code from one column.
  d.tipo_impuesto = titulos.campo_impuesto_mob;
  return d;
}

std::vector<TColumnaLinea> ColumnasTrabajoExterno(const TTitulosTrabajoExterno& t) {
  using TClase = TColumnaLinea::TClase;
  // This is the order on screen, and Refrescar fills the cell texts in it. Labour columns come
  // before materials, each block running from amount to total. Only the rate columns carry a table
  // name, which tells Tasa where to look up the code.
  return {{"Entrada", TClase::Fecha, "FECHA_INI"},
          {"Salida", TClase::Fecha, "FECHA_FIN"},
          {t.taller, TClase::Texto, "S_TALLER"},
          {"Horas", TClase::Importe, "HORAS_TALLER"},
          {t.precio, TClase::Importe, "PRECIO_HORA"},
          {t.importe_mob, TClase::Importe, "IMPORTE_MOB"},
          {t.tasa_dto_mob, TClase::Tasa, "TIPO_DESCTO_MOB", "Descuentos"},
          {t.descuento_mob, TClase::Importe, "DESCUENTO_MOB"},
          {"Base Impo. M.O.", TClase::Importe, "BASE_IMPONIBLE_MOB"},
          {t.tasa_impuesto_mob, TClase::Tasa, t.campo_impuesto_mob, "Impuestos"},
          {"Impuestos M.O.", TClase::Importe, "IMPUESTOS_MOB"},
          {"Total M.O.", TClase::Importe, "TOTAL_MOB"},
          {"Importe Mat.", TClase::Importe, "IMPORTE_MAT"},
          {t.tasa_dto_mat, TClase::Tasa, "TIPO_DESCTO_MAT", "Descuentos"},
          {"Descto. Mat.", TClase::Importe, "DESCUENTO_MAT"},
          {"Base Impo. Mat.", TClase::Importe, "BASE_IMPONIBLE_MAT"},
          {t.tasa_impuesto_mat, TClase::Tasa, "TIPO_IMPU_MAT", "Impuestos"},
          {"Impuestos Mat.", TClase::Importe, "IMPUESTOS_MAT"},
          {"Total Mat.", TClase::Importe, "TOTAL_MAT"},
          {t.total, TClase::Importe, "TOTAL"}};
}

// Position matters: Totales copies these names by index into the eleven places given to
// TotalesTrabajoExterno, six for labour and then five for materials.
std::vector<QString> EtiquetasTrabajoExterno() {
  return {"LblTotalHoras", "LblImporte",   "LblDescuento",   "LblBaseImpo",     "LblImpuestos", "LblTotal",
          "LblImporteMat", "LblDesctoMat", "LblBaseImpoMat", "LblImpuestosMat", "LblTotalMat"};
}

// Six names in the order that TotalesManoObra receives them, again matched by position.
std::vector<QString> EtiquetasManoObra() {
  return {"LblTotalHoras", "LblImporte", "LblDcto", "LblBaseImpo", "LblImpuestos", "LblTotal"};
}

// Keeps the codes of the owner and the document, not the document itself, and mode 3 makes the
// list read-only. The two dates go only to the totals; the query for the rows does not use them.
TListaLineas::TListaLineas(const calc::CalcContext& ctx, IDocumentoLineas& documento,
                           const TDescripcionLineas& desc, app::lists::TPageState& estado, QString rutaIni,
                           QDate desde, QDate hasta)
    : ctx_(ctx),
      propietario_(documento.Propietario().codigo),
      documento_(documento.Documento()),
      solo_lectura_(documento.Modo() == 3),
      desc_(desc),
      estado_(estado),
      ini_(std::move(rutaIni)),
      desde_(desde),
      hasta_(hasta) {
  estado_.DeclararAcciones(Acciones());
}

// For showing lines by their codes without an open document object, hence read-only from the
// start. Cambiar can later point the same list at another document.
TListaLineas::TListaLineas(const calc::CalcContext& ctx, int propietario, int documento,
                           const TDescripcionLineas& desc, app::lists::TPageState& estado, QString rutaIni)
    : ctx_(ctx),
      propietario_(propietario),
      documento_(documento),
      solo_lectura_(true),
      desc_(desc),
      estado_(estado),
      ini_(std::move(rutaIni)) {
  estado_.DeclararAcciones(Acciones());
}

// Both keys are set before the refresh so that the query does not mix the old owner with the new
// document.
void TListaLineas::Cambiar(int propietario, int documento) {
  propietario_ = propietario;
  documento_ = documento;
  Refrescar();
}

void TListaLineas::Refrescar() {
  // Emptied before the query, so a failed read leaves no rows of the previous document in filas_.
  filas_.clear();
  // Table and column names come from the description and are joined into the text, since a
  // parameter can stand only for a value; the two codes are bound. Codigo as second key gives
  // lines of the same date a fixed order.
  calc::TConsulta q(
      ctx_, calc::TBase::Principal,
      {std::string("Select * Into Memory DbLineas from ") + desc_.tabla,
       std::string("Where ") + desc_.campo_documento + " = :r and " + desc_.campo_propietario + " = :v",
       std::string("Order By ") + desc_.fecha + ", Codigo"});
  q.Param("r").SetAsInteger(documento_);
  q.Param("v").SetAsInteger(propietario_);
  calc::TTasas tasas(ctx_);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaLinea fila;
    fila.Codigo = calc::Entero(q.Campo("CODIGO"));
    // One text per described column, in the same order, so the index of a text is the index of its
    // column.
    for (const TColumnaLinea& c : desc_.columnas) fila.Textos << TextoColumna(tasas, c, q.q());
    fila.Notas = calc::Texto(q.Campo(desc_.notas));
    filas_.push_back(std::move(fila));
  }
  estado_.PonerTexto("PnlNumReg", QString::number(filas_.size()));
  // One answer serves the four shared actions and the kind's own ones, so they switch together.
  const bool activas = AccionesHabilitadas();
  for (const char* accion : kAcciones) estado_.HabilitarAccion(accion, activas);
  AccionesPropias(activas);
  estado_.PonerHintRejilla(desc_.rejilla,
                           QStringLiteral("Contenido de la base de datos (DOBLE CLICK para editar)"));
  // Runs on each refresh so that the totals follow the document keys just used for the rows.
  Totales();
}

void TListaLineas::Totales() {
  // A kind without totals, or without labels to put them in, costs no query.
  if (desc_.totales == TTotalesLineas::Ninguno || desc_.etiquetas.empty()) return;
  app::lists::TClavesLineas k;
  k.Tabla = desc_.tabla;
  k.Clave1 = documento_;
  k.Columna1 = desc_.campo_documento;
  k.Clave2 = propietario_;
  k.Columna2 = desc_.campo_propietario;
  k.Desde = desde_;
  k.Hasta = hasta_;
  // Both limits apply to the column that also orders the list.
  k.ColumnaDesde = k.ColumnaHasta = desc_.fecha;
  const app::lists::TTotalesLineas totales({ctx_.sesion, ctx_.base});
  if (desc_.totales == TTotalesLineas::ManoObra) {
    std::array<QString, 6> e;
    // The smaller size protects both sides: four labels fill four places and leave two empty, and
    // labels beyond the sixth are ignored.
    std::copy_n(desc_.etiquetas.begin(), std::min<std::size_t>(e.size(), desc_.etiquetas.size()), e.begin());
    totales.TotalesManoObra(&estado_, e, k);
  } else {
    // Reached by any kind of totals other than labour, with eleven places instead of six.
    std::array<QString, 11> e;
    std::copy_n(desc_.etiquetas.begin(), std::min<std::size_t>(e.size(), desc_.etiquetas.size()), e.begin());
    totales.TotalesTrabajoExterno(&estado_, e, k);
  }
}

// Without a section, or with nothing saved, the height starts at 0 and is raised to 74. A saved
// 200 is cut to 150, and 100 is used as it is.
int TListaLineas::AlturaNotas() const {
  const int altura = desc_.seccion ? platform::TIniFile(ini_).ReadInteger(desc_.seccion, "PnlNotas", 0) : 0;
  return std::clamp(altura, 74, 150);
}

// The height is saved as given; the limits are applied when AlturaNotas reads it back.
void TListaLineas::MoverNotas(int altura) const {
  if (!desc_.seccion) return;
  platform::TIniFile f(ini_);
  f.WriteInteger(desc_.seccion, "PnlNotas", altura);
}

// A description that does not ask for rights lets anyone add. The list may be empty, unlike for
// editing and deleting.
bool TListaLineas::PuedeAnadir() const { return !desc_.derechos || ConDerecho(ctx_, ctx_.estado->fCrear()); }

// The right is tested before the rows, so the message about an empty list appears only to a user
// who may edit.
bool TListaLineas::PuedeEditar() const {
  if (desc_.derechos && !ConDerecho(ctx_, ctx_.estado->fModificar())) return false;
  if (!filas_.empty()) return true;
  common::MostrarMensaje(desc_.errorEditar, desc_.vacia, common::TipoMensaje::Error);
  return false;
}

// Same order of tests as PuedeEditar, with the delete right and its own message title.
bool TListaLineas::PuedeEliminar() const {
  if (desc_.derechos && !ConDerecho(ctx_, ctx_.estado->fEliminar())) return false;
  if (!filas_.empty()) return true;
  common::MostrarMensaje(desc_.errorEliminar, desc_.vacia, common::TipoMensaje::Error);
  return false;
}

// Returns the row to move to, or -1 when there is no move to make. With 5 rows, Siguiente from row
// 4 reaches 5 and gives -1. An outdated current row such as 7 counts as no row, so Siguiente then
// gives 0 and Anterior gives -1.
int FilaNavegador(TMovimientoLinea movimiento, int actual, int filas) {
  if (filas <= 0) return -1;
  // No current row: the list stands before its first row.
  const int desde = actual >= 0 && actual < filas ? actual : -1;
  int destino = -1;
  switch (movimiento) {
    case TMovimientoLinea::Primero:
      destino = 0;
      break;
    case TMovimientoLinea::Anterior:
      destino = desde - 1;
      break;
    case TMovimientoLinea::Siguiente:
      destino = desde + 1;
      break;
    case TMovimientoLinea::Ultimo:
      destino = filas - 1;
      break;
  }
  // Landing on the current row also counts as no move, as with Primero on row 0 or Ultimo on the
  // last row.
  if (destino < 0 || destino >= filas || destino == desde) return -1;
  return destino;
}

}  // namespace kit
