/*
 * Turns filter criteria into the lines that describe them to the user. Each description function
 * gathers the criteria that are set, in a fixed order, into a TDescripcion, without looking
 * anything up. The status text functions then ask for its lines, and only at that point are keys
 * replaced by names, with one lookup call per key item. With NombresEnBase as the lookup, each of
 * those calls runs a query on the main database, so a text is best built when it is needed and not
 * repeatedly.
 */
#include "app/lists/descripcion_filtro.h"

#include "app/lists/texto_q.h"
#include "platform/binding/ansi_text.h"

namespace app::lists {

namespace {

const QString kDobleClick = QStringLiteral("DOBLE CLICK para Editar Registro");
const QString kFiltroAplicado = QStringLiteral("Filtro aplicado:");

QString ConLineas(QString cabecera, const QStringList& lineas) {
  // The break goes before each line, so a heading without lines comes back unchanged and nothing
  // trails after the last line.
  for (const QString& linea : lineas) cabecera += kSaltoLinea + linea;
  return cabecera;
}

}  // namespace

TBuscarNombre NombresEnBase(const TConexion& principal) {
  // The connection is captured by value, so the returned function does not depend on the caller's
  // object staying alive.
  return [principal](const QString& tabla, const QString& campo, int clave) -> std::optional<QString> {
    // Table and field names cannot be query parameters, so they go into the statement text as
    // given; the descriptions in this file supply fixed names. The key travels as a parameter.
    auto q = NuevaConsulta(principal, {QStringLiteral("Select %1 From %2").arg(campo, tabla),
                                       QStringLiteral("Where Codigo = :Codigo")});
    q->ParamByName("Codigo").SetAsInteger(clave);
    q->Open();
    if (q->IsEmpty()) return std::nullopt;
    return platform::binding::AnsiToQString(q->Fields(0).AsString());
  };
}

TDescripcion& TDescripcion::Clave(const QString& etiqueta, const QString& tabla, const QString& campo, int clave) {
  // Only the key is kept here. Lineas recognises a key item by its table name, so tabla must not
  // be empty; otherwise the line would show the label with no value.
  if (clave > 0) items_.push_back({etiqueta, tabla, campo, {}, clave});
  return *this;
}

TDescripcion& TDescripcion::Texto(const QString& etiqueta, const QString& texto) {
  if (!texto.isEmpty()) items_.push_back({etiqueta, {}, {}, texto, 0});
  return *this;
}

TDescripcion& TDescripcion::Fecha(const QString& etiqueta, const QDate& fecha) {
  // An unset QDate is invalid and adds nothing. The date is formatted at once and kept without a
  // table name, so Lineas treats it as plain text.
  if (fecha.isValid()) items_.push_back({etiqueta, {}, {}, fecha.toString(QStringLiteral("dd/MM/yyyy")), 0});
  return *this;
}

QStringList TDescripcion::Lineas(const TBuscarNombre& buscar) const {
  QStringList lineas;
  for (const TItem& item : items_) {
    if (item.tabla.isEmpty()) {
      lineas << item.etiqueta + item.valor;
      continue;
    }
    // Without a lookup function the key items also become empty lines, label included, so the
    // number of lines still equals the number of items.
    const std::optional<QString> nombre = buscar ? buscar(item.tabla, item.campo, item.clave) : std::nullopt;
    lineas << (nombre ? item.etiqueta + *nombre : QString());
  }
  return lineas;
}

QString TDescripcion::Texto(const TBuscarNombre& buscar) const {
  return Lineas(buscar).join(kSaltoLinea);
}

namespace {

// How a fleet list words its filter and the catalogues that name its
// type, make, model and location codes.
struct TPalabrasFlota {
  // Callers fill these members by position and all have the same type, so changing their order
  // would swap labels and tables without a compile error.
  const char* tipo;
  const char* tipos;
  const char* campo_tipo;
  const char* marcas;
  const char* modelos;
  const char* localizacion;
  const char* localizaciones;
  const char* desde;
  const char* hasta;
};

// The vehicle and machine lists' filter: the same criteria, worded by each
// list.
TDescripcion DescripcionFlota(const TCriteriosDescripcionEqui& c, const TPalabrasFlota& p) {
  TDescripcion d;
  // The Empresas table and the MARCA, MODELO and LOCALIZACION fields are common to the lists;
  // labels and the other tables come from p. The order of the chain is the order of the lines.
  d.Clave(Q("Empresa: "), Q("Empresas"), Q("EMPRESA"), c.Empresa)
      .Clave(Q(p.tipo), Q(p.tipos), Q(p.campo_tipo), c.Tipo)
      .Clave(Q("Marca: "), Q(p.marcas), Q("MARCA"), c.Marca)
      .Clave(Q("Modelo: "), Q(p.modelos), Q("MODELO"), c.Modelo)
      .Clave(Q(p.localizacion), Q(p.localizaciones), Q("LOCALIZACION"), c.Localizacion)
      .Texto(Q("Estado: "), c.Estado)
      .Fecha(Q(p.desde), c.Desde)
      .Fecha(Q(p.hasta), c.Hasta);
  return d;
}

}  // namespace

TDescripcion DescripcionFiltroVehi(const TCriteriosDescripcionVehi& c) {
  // The vehicle criteria are passed by position, so FechaMatricula lands in Desde and FechaAlta in
  // Hasta. Here the two are separate dates and not the ends of a range, hence their different
  // labels.
  return DescripcionFlota({c.Empresa, c.Tipo, c.Marca, c.Modelo, c.Localizacion, c.Estado, c.FechaMatricula,
                           c.FechaAlta},
                          {"Tipo Vehículo: ", "TipoVehi", "TIPO_VEHI", "Marcas", "Modelos", "Localización: ",
                           "LocaVehi", "Fecha Matricula: ", "Fecha Alta:   "});
}

TDescripcion DescripcionFiltroEqui(const TCriteriosDescripcionEqui& c) {
  return DescripcionFlota(c, {"Equipo: ", "TiposEqui", "EQUIPO", "MarcasEqui", "ModelosEqui", "Localización: ",
                              "LocaEqui", "Fecha Alta Del: ", "Fecha Alta Al:   "});
}

TDescripcion DescripcionFiltroEquipos(const TCriteriosDescripcionEqui& c) {
  // Uses the same catalogues as DescripcionFiltroEqui with other labels. Both date lines are
  // worded alike, Desde coming first.
  return DescripcionFlota(c, {"Tipo: ", "TiposEqui", "EQUIPO", "MarcasEqui", "ModelosEqui", "Localizacion: ",
                              "LocaEqui", "Fecha Alta: ", "Fecha Alta: "});
}

TDescripcion DescripcionFiltroHistoEqui(const TCriteriosDescripcionHistoEqui& c) {
  TDescripcion d;
  // Empresa and EmpresaServ read a field of the same name from different tables, and so do
  // Deposito and Surtidor. Conductor is added last, so its line follows the dates.
  d.Clave(Q("Empresa: "), Q("Empresas"), Q("EMPRESA"), c.Empresa)
      .Clave(Q("Taller: "), Q("Talleres"), Q("TALLER"), c.Taller)
      .Clave(Q("Grupo Avería: "), Q("GrupoAverias"), Q("GRUPO"), c.Grupo)
      .Clave(Q("Depósito: "), Q("DepoCombus"), Q("DEPOSITO"), c.Deposito)
      .Clave(Q("Surtidor: "), Q("OtrosDepCombus"), Q("DEPOSITO"), c.Surtidor)
      .Clave(Q("Control: "), Q("ControlesEqui"), Q("CONTROL"), c.Control)
      .Clave(Q("Empresa Servicio: "), Q("EmpreServ"), Q("EMPRESA"), c.EmpresaServ)
      .Fecha(Q("Del: "), c.Desde)
      .Fecha(Q("Al:   "), c.Hasta)
      .Clave(Q("Conductor: "), Q("Conductores"), Q("CONDUCTOR"), c.Conductor);
  return d;
}

TDescripcion DescripcionFiltro(const TCriteriosDescripcion& c) {
  TDescripcion d;
  // RepostadoPor and Conductor are looked up in the same table and differ only by label; with both
  // set, two lines appear.
  d.Texto(Q("Estado: "), c.Estado)
      .Clave(Q("Taller: "), Q("Talleres"), Q("TALLER"), c.Taller)
      .Clave(Q("Grupo Avería: "), Q("GrupoAverias"), Q("GRUPO"), c.Grupo)
      .Clave(Q("Combustible: "), Q("Combustibles"), Q("COMBUSTIBLE"), c.Combustible)
      .Clave(Q("Depósito: "), Q("DepoCombus"), Q("DEPOSITO"), c.Deposito)
      .Clave(Q("Surtidor: "), Q("OtrosDepCombus"), Q("DEPOSITO"), c.Surtidor)
      .Clave(Q("Formade Pago: "), Q("FormaPagoCombus"), Q("FORMA_PAGO"), c.FormaPago)
      .Clave(Q("Repostado Por: "), Q("Conductores"), Q("CONDUCTOR"), c.RepostadoPor)
      .Clave(Q("Conductor: "), Q("Conductores"), Q("CONDUCTOR"), c.Conductor)
      .Clave(Q("Servicio: "), Q("ServicioRuta"), Q("SERVICIO"), c.Servicio)
      .Clave(Q("Control: "), Q("Controles"), Q("CONTROL"), c.Control)
      .Fecha(Q("Del: "), c.Desde)
      .Fecha(Q("Al:   "), c.Hasta);
  return d;
}

TDescripcion DescripcionFiltroEpi(int equipo, const QDate& entregaDesde, const QDate& entregaHasta,
                                  const QDate& caducaDesde, const QDate& caducaHasta) {
  TDescripcion d;
  // Each end of the two ranges is independent, so a filter with only entregaDesde set gives a
  // single line.
  d.Clave(Q("Equipo: "), Q("EquiposEpi"), Q("EQUIPO"), equipo)
      .Fecha(Q("Entregado Del: "), entregaDesde)
      .Fecha(Q("Entregado Al:   "), entregaHasta)
      .Fecha(Q("Caducado Del: "), caducaDesde)
      .Fecha(Q("Caducado Al:   "), caducaHasta);
  return d;
}

TDescripcion DescripcionFiltroPersonal(int empresa, int estado, const QString& nombreCargo) {
  TDescripcion d;
  d.Clave(Q("Empresa: "), Q("Empresas"), Q("EMPRESA"), empresa);
  static const char* const kSituaciones[] = {"En Activo", "Baja Médica", "Baja Empresa"};
  // The range check also guards the array index: 0 gives "En Activo", 2 gives "Baja Empresa", and
  // -1 or 3 adds no line.
  if (estado >= 0 && estado <= 2) d.Texto(Q("Situación: "), Q(kSituaciones[estado]));
  d.Texto(Q("Cargo: "), nombreCargo);
  return d;
}

QString TextoEstadoFiltro(const TDescripcion& d, const TBuscarNombre& buscar, bool historia, bool filtroActivo) {
  // In an editable list the items alone decide and filtroActivo is not read. With just a workshop
  // set, the text has three lines: the double-click hint, the heading and the workshop.
  if (!historia) {
    if (d.Vacia()) return kDobleClick;
    return ConLineas(kDobleClick + kSaltoLinea + kFiltroAplicado, d.Lineas(buscar));
  }
  // Here the flag decides alone, so an active filter without items gives the bare heading.
  return filtroActivo ? ConLineas(kFiltroAplicado, d.Lineas(buscar)) : QString();
}

QString TextoEstadoFiltroHistoEqui(const TDescripcion& d, const TBuscarNombre& buscar, bool historia,
                                   bool filtroActivo) {
  const bool mostrar = historia ? filtroActivo : !d.Vacia();
  // Lineas is called only when the text is shown, so a hidden one costs no lookups.
  return mostrar ? ConLineas(kFiltroAplicado, d.Lineas(buscar)) : QString();
}

QString TextoFiltroAplicadoEqui(const TDescripcion& d, const TBuscarNombre& buscar) {
  // Nothing checks for an empty description, so a caller that wants no text in that case has to
  // test Vacia first.
  return ConLineas(kFiltroAplicado, d.Lineas(buscar));
}

}  // namespace app::lists
