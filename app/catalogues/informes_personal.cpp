/*
 * Stages people or labour rows from the main database in local tables, then prints or sums what
 * was staged. A staging function has to run before the report or sums that read its table, since
 * these take no selection criteria and show whatever the last staging left. Both stagings build
 * their SQL condition with TextoSeleccionPersonal and empty their table first. Hojas draws the
 * person sheets, in one run or company by company through PaginaPorValor, while hours are added up
 * by day here and by person through SumasListaHoras.
 */
#include "app/catalogues/informes_personal.h"

#include <QDateTime>
#include <QImage>
#include <initializer_list>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/catalogues/informe_horas_personal.h"
#include "app/catalogues/personal.h"
#include "app/shell/estado_programa.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"

namespace catalogos {

namespace {

using platform::report::Band;
using platform::report::Report;
using platform::report::RowView;

// Chains conditions by checking whether the text is still empty: the first gets " Where ", later
// ones " and ". The text must therefore hold conditions alone; the leading space lets it follow a
// table name directly.
void AnadirWhere(std::string& texto, const std::string& condicion) {
  texto += texto.empty() ? " Where " : " and ";
  texto += condicion;
}

// One row of a person's sheet: each item's label (bold, `etiqueta` mm
// wide) and then its field (`valor` mm wide), left to right from `x`. An
// item without a field is a label only.
struct TItemFicha {
  const char* etiqueta;  // UTF-8
  const char* campo;
  double etiqueta_mm;
  double valor_mm;
};
// Each item moves x on by its label width, its field width and a 2 mm gap. In the first row Nombre
// has its label at 0 and its field at 14, so NIF starts at 76 and Pasaporte at 116, ending at 162,
// short of the photo at 166. A label without a field adds only its own width.
void Fila(Band& banda, double y, double x, std::initializer_list<TItemFicha> items) {
  for (const TItemFicha& i : items) {
    banda.AddLabel({x, y, i.etiqueta_mm, 5}, QString::fromUtf8(i.etiqueta)).Bold();
    x += i.etiqueta_mm;
    if (i.campo == nullptr) continue;
    AddCampo(banda, {x, y, i.valor_mm, 5}, QString::fromLatin1(i.campo));
    x += i.valor_mm + 2;
  }
}

std::string Fecha(const QDate& d) { return "'" + d.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "'"; }

// The sheets of the staged rows the table shows, in its order.
platform::report::PreparedReport Hojas(const calc::CalcContext& ctx, platform::report::RowSource& filas,
                                       calc::TTabla& epi) {
  Report r;
  r.title = QStringLiteral("Listado de Conductores");
  r.SetPrintTime(QDateTime(ctx.Hoy(), QTime(12, 0)));
  CabeceraCatalogo(r, ctx.Config(), r.title, LogoInstalacion(ctx));
  r.SetSource(&filas);
  Band& empresa = r.AddGroupByField(QStringLiteral("S_EMPRESA")).header;
  empresa.AddDataText({0, 0, 120, 6}, QStringLiteral("S_EMPRESA")).Bold();
  empresa.before_print = [](Band&, const RowView& fila) { return !fila.Text(QStringLiteral("S_EMPRESA")).isEmpty(); };
  Band& d = r.Detail();
  d.height = 66;
  // The sheet, row by row; the first five rows leave room for the photo.
  Fila(d, 0, 0, {{"Nombre", "CONDUCTOR", 14, 60}, {"NIF", "NIF", 10, 28}, {"Pasaporte", "PASAPORTE", 18, 28}});
  Fila(d, 5, 0, {{"Fecha Alta", "FECHA_ALTA", 20, 20}, {"Puesto", "CARGO", 14, 16}, {"P.R.", "PER_RESIDENCIA", 8, 30}});
  Fila(d, 10, 0, {{"Domicilio", "DOMICILIO", 18, 62}, {"Población", "POBLACION", 18, 42}});
  Fila(d, 15, 0,
       {{"C. Postal", "COD_POSTAL", 16, 16}, {"Provincia", "PROVINCIA", 17, 30}, {"Teléfono", "TELEFONO", 17, 22},
        {"Movil", "MOVIL", 12, 22}});
  Fila(d, 20, 0, {{"Situación laboral", "SITUACION", 30, 26}, {"Trabajo que realiza", "S_CARGO", 34, 60}});
  d.AddLabel({0, 25, 29, 5}, QStringLiteral("Tipo de Contrato")).Bold();
  d.AddExpression({29, 25, 20, 5}, [](const RowView& fila) {
    return fila.Value(QStringLiteral("TIPO_CONTRATO")).toBool() ? QStringLiteral("Indefinido")
                                                                 : QStringLiteral("Temporal");
  });
  Fila(d, 25, 50,
       {{"Fecha de Alta", "FECHA_ALTA", 24, 20}, {"Duración", "DURACION_CONTRATO", 16, 8}, {"Meses", nullptr, 12, 0},
        {"Fecha de Baja", "FECHA_BAJA", 24, 20}});
  Fila(d, 30, 0, {{"Permisos", "PER_CONDUCIR", 16, 80}});
  Fila(d, 35, 0,
       {{"Expedido", "FECHA_EXP", 16, 20}, {"Renovado", "FECHA_RENOV", 17, 20}, {"Validez Años", "VALIDEZ", 22, 10},
        {"Caduca", "CADUCA_PER_CON", 13, 20}});
  Fila(d, 40, 0,
       {{"Puntos permiso de conducir", "PUNTOS_PER_CON", 45, 8}, {"Revisado", "FECHA_PUNTOS", 16, 20},
        {"Validez Días", "REVISAR_PUNTOS", 22, 10}, {"Caduca", "CADUCA_PUNTOS", 13, 20}});
  Fila(d, 45, 0,
       {{"Tarjeta de conductor descargada el", "RENOV_DES_TAR", 56, 20},
        {"Validez Días", "VALIDEZ_DES_TAR", 22, 10}, {"Volver a descargar", "CADUCA_DES_TAR", 32, 20}});
  Fila(d, 50, 0,
       {{"Certificación CAP", "FECHA_EXP_CAP", 30, 20}, {"Renovación", "FECHA_CAP", 19, 20},
        {"Validez Años", "VALIDEZ_CAP", 22, 10}, {"Caduca", "CADUCA_CAP", 13, 20}});
  Fila(d, 55, 0,
       {{"Certificación ADR", "FECHA_EXP_ADR", 30, 20}, {"Renovación", "FECHA_ADR", 19, 20},
        {"Validez Años", "VALIDEZ_ADR", 22, 10}, {"Caduca", "CADUCA_ADR", 13, 20}});
  // The person's photo beside the first rows: the own file, else the
  // default picture, else none.
  d.AddImage({166, 0, 24, 24}, QImage()).Named(QStringLiteral("Foto"));
  const QString imagenes = ctx.estado->RutaImagenes();
  d.before_print = [imagenes](Band& banda, const RowView& fila) {
    const QString ruta =
        RutaFotoPersona(fila.Text(QStringLiteral("CAMINO")), fila.Text(QStringLiteral("FOTO")), imagenes);
    // The same image object serves each sheet, so it must be set on every row; without the empty
    // QImage a person with no picture would show the photo of the one before.
    banda.Find(QStringLiteral("Foto"))->image = ruta.isEmpty() ? QImage() : QImage(ruta);
    return true;
  };
  AnadirNotas(d, QStringLiteral("Observaciones"), QStringLiteral("OBSERVACIONES"));
  // The protective equipment handed to the person.
  platform::binding::TDataSetRows equipos(epi.t());
  // The callback narrows the equipment table to the person of the current sheet, matching Personal
  // with the code PrepararListaConductores put in COD_CONDUCTOR. The report refers to epi and
  // equipos without owning them, so Prepare has to run before this function returns.
  platform::report::SubDetail& sub = r.AddSubDetail(
      QStringLiteral("Epi"), &equipos, [&epi](const RowView& fila) {
        epi->SetFilter("Personal = " + std::to_string(fila.Value(QStringLiteral("COD_CONDUCTOR")).toInt()));
        epi->SetFiltered(true);
      });
  sub.header.AddLabel({0, 0, 60, 5}, QStringLiteral("DOTACION E.P.I.")).Bold();
  sub.header.Child().AddLabel({0, 0, 60, 5}, QStringLiteral("EQUIPO")).Bold();
  sub.header.Child().AddLabel({60, 0, 30, 5}, QStringLiteral("ENTREGADO")).Bold();
  sub.header.Child().AddLabel({90, 0, 30, 5}, QStringLiteral("CADUCA")).Bold();
  sub.header.Child().AddLabel({120, 0, 30, 5}, QStringLiteral("CANTIDAD")).Bold();
  sub.header.Child().AddLabel({150, 0, 40, 5}, QStringLiteral("PARA CADUCAR")).Bold();
  sub.detail.AddDataText({0, 0, 60, 5}, QStringLiteral("S_EQUIPO"));
  AddCampo(sub.detail, {60, 0, 30, 5}, QStringLiteral("FECHAENTREGA"));
  AddCampo(sub.detail, {90, 0, 30, 5}, QStringLiteral("FECHACADUCA"));
  sub.detail.AddDataText({120, 0, 30, 5}, QStringLiteral("CANTIDAD"));
  // The days left to the item's expiry (negative once passed); nothing
  // without an expiry.
  const QDate hoy = ctx.Hoy();
  sub.detail.AddExpression({150, 0, 40, 5}, [hoy](const RowView& fila) {
    const QDate caduca = FechaDeValor(fila.Value(QStringLiteral("FECHACADUCA")));
    return caduca.isValid() ? QString::number(hoy.daysTo(caduca)) : QString();
  });
  return r.Prepare();
}

}  // namespace

// Codes take part only above 0 and the state only from 0 to 2; 0 is a real state, which is why
// "any" is -1 there. With empresa 3 and estado 1 the result is " Where Empresa = 3 and
// Estado_Persona = '1'", the state quoted because it is compared as text.
std::string TextoSeleccionPersonal(const TSeleccionPersonal& s) {
  std::string texto;
  if (s.persona > 0) AnadirWhere(texto, "Codigo = " + std::to_string(s.persona));
  if (s.empresa > 0) AnadirWhere(texto, "Empresa = " + std::to_string(s.empresa));
  if (s.estado >= 0 && s.estado <= 2) AnadirWhere(texto, "Estado_Persona = '" + std::to_string(s.estado) + "'");
  if (s.cargo > 0) AnadirWhere(texto, "Cargo = " + std::to_string(s.cargo));
  return texto;
}

// The delete comes first so that an earlier selection does not mix with this one. Fields of equal
// name are copied in bulk, except CODIGO, whose value goes to COD_CONDUCTOR, where Hojas looks for
// it.
int PrepararListaConductores(const calc::CalcContext& ctx, const TSeleccionPersonal& s) {
  calc::TConsulta(ctx, calc::TBase::Local, {"Delete from ListaConductores"}).Ejecutar();
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory BdPerso from Conductores" + TextoSeleccionPersonal(s)});
  engine::TEngineQuery& personas = q.Abrir();
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaConductores");
  int filas = 0;
  for (personas.First(); !personas.Eof(); personas.Next()) {
    lista->Append();
    calc::CopiarCamposIguales(personas, lista.t(), {"CODIGO"});
    lista.Campo("COD_CONDUCTOR").SetAsInteger(calc::Entero(personas.FieldByName("CODIGO")));
    lista->Post();
    ++filas;
  }
  return filas;
}

// Checks for staged rows before choosing a layout. The index follows the layout: Orden_Conductor
// for one run over everyone, Orden_Empre when the sheets are split by S_EMPRESA. DatosEpi is
// opened once here and refiltered by Hojas for each person.
platform::report::PreparedReport InformeConductores(const calc::CalcContext& ctx) {
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaConductores");
  calc::TTabla epi(ctx, calc::TBase::Principal, "DatosEpi");
  if (lista->IsEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Atencion);
    return {};
  }
  if (!ctx.Config().Empre_Activa) {
    lista->SetIndexName("Orden_Conductor");
    return PrepararSobreTabla(lista.t(), [&](platform::report::RowSource& filas) { return Hojas(ctx, filas, epi); });
  }
  // A page (or more) per company: the sheets of each company in turn.
  lista->SetIndexName("Orden_Empre");
  return PaginaPorValor(lista.t(), "S_EMPRESA",
                        [&](platform::report::RowSource& filas) { return Hojas(ctx, filas, epi); });
}

// No kind ticked counts as every kind. Breakdowns and maintenance each add two tables, so ticking
// averias alone gives HorasRepAver and HorRepAverEqui.
std::vector<std::string> TablasHoras(const TCriteriosHoras& c) {
  const bool todas = !c.accidentes && !c.averias && !c.mantenimiento && !c.neumaticos;
  std::vector<std::string> tablas;
  if (todas || c.accidentes) tablas.push_back("HorasRepAccidentes");
  if (todas || c.averias) {
    tablas.push_back("HorasRepAver");
    tablas.push_back("HorRepAverEqui");
  }
  if (todas || c.mantenimiento) {
    tablas.push_back("HorasRepMantto");
    tablas.push_back("HorRepManttoEqui");
  }
  if (todas || c.neumaticos) tablas.push_back("HorasRepRuedas");
  return tablas;
}

// Runs one query per chosen person and labour table, so 10 people with no kind ticked make 60
// reads. Either date limit may be left invalid, which drops its condition.
int PrepararListaHorTraPer(const calc::CalcContext& ctx, const TCriteriosHoras& c) {
  calc::TConsulta(ctx, calc::TBase::Local, {"Delete from ListaHorTraPer"}).Ejecutar();
  TSeleccionPersonal s = c.personas;
  // The person picked in the hours criteria replaces the one inside personas, even when it is 0.
  s.persona = c.persona;
  std::string seleccion = TextoSeleccionPersonal(s);
  // When no single state is asked for, the three known ones are still required, so people with a
  // blank or different state stay out.
  if (s.estado < 0 || s.estado > 2) {
    AnadirWhere(seleccion, "(Estado_Persona = '0' or Estado_Persona = '1' or Estado_Persona = '2')");
  }
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory BdPer from Conductores" + seleccion});
  engine::TEngineQuery& personas = q.Abrir();
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaHorTraPer");
  int filas = 0;
  for (personas.First(); !personas.Eof(); personas.Next()) {
    const int codigo = calc::Entero(personas.FieldByName("CODIGO"));
    for (const std::string& tabla : TablasHoras(c)) {
      std::string condicion;
      if (codigo > 0) AnadirWhere(condicion, "Operario = " + std::to_string(codigo));
      if (c.desde.isValid()) AnadirWhere(condicion, "Fecha >= " + Fecha(c.desde));
      if (c.hasta.isValid()) AnadirWhere(condicion, "Fecha <= " + Fecha(c.hasta));
      calc::TConsulta horas(ctx, calc::TBase::Principal, {"Select * Into Memory DbTabla from " + tabla + condicion});
      engine::TEngineQuery& h = horas.Abrir();
      // Some labour tables carry COD_EQUIPO and no MATRICULA; for those COD_EQUIPO and S_EQUIPO
      // fill the listing's plate columns. A table with both kinds of field keeps its MATRICULA.
      const bool equipo = h.FindField("COD_EQUIPO") != nullptr && h.FindField("MATRICULA") == nullptr;
      for (h.First(); !h.Eof(); h.Next()) {
        lista->Append();
        // These fields are held back from the bulk copy. The plate and date are set separately
        // below, and the company comes from the person's record, so a labour row's own EMPRESA is
        // not used.
        calc::CopiarCamposIguales(h, lista.t(), {"CODIGO", "MATRICULA", "S_MATRICULA", "EMPRESA", "S_EMPRESA", "FECHA",
                                                 "fPrueba"});
        lista.Campo("MATRICULA").Assign(h.FieldByName(equipo ? "COD_EQUIPO" : "MATRICULA"));
        lista.Campo("S_MATRICULA")
            .SetAsString(calc::Ansi(calc::Texto(h.FieldByName(equipo ? "S_EQUIPO" : "S_MATRICULA")).left(12)));
        const QDate fecha = calc::Fecha(h.FieldByName("FECHA"));
        if (fecha.isValid()) lista.Campo("FECHA").SetAsDateTime(calc::DiaMotor(fecha));
        lista.Campo("EMPRESA").Assign(personas.FieldByName("EMPRESA"));
        lista.Campo("S_EMPRESA").Assign(personas.FieldByName("S_EMPRESA"));
        lista->Post();
        ++filas;
      }
    }
  }
  return filas;
}

// Compares each row with the last line only, which works because Orden_Personal keeps company,
// person and date together. Two rows of 3.5 and 2 hours on one day become a single line of 5.5;
// under another order the same day could appear twice.
std::vector<TLineaHoras> HorasPorDia(const calc::CalcContext& ctx) {
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaHorTraPer");
  lista->SetIndexName("Orden_Personal");
  std::vector<TLineaHoras> lineas;
  for (lista->First(); !lista->Eof(); lista->Next()) {
    TLineaHoras l{calc::Texto(lista.Campo("S_EMPRESA")), calc::Texto(lista.Campo("S_OPERARIO")),
                  calc::Fecha(lista.Campo("FECHA")), calc::Numero(lista.Campo("HORAS_TRABAJO"))};
    if (!lineas.empty() && lineas.back().empresa == l.empresa && lineas.back().operario == l.operario &&
        lineas.back().fecha == l.fecha) {
      lineas.back().horas += l.horas;
    } else {
      lineas.push_back(l);
    }
  }
  return lineas;
}

// The sums are kept by company and person, so one name can have several entries, which are added
// together here: 4 hours under one company and 3 under another give 7. An unknown name gives all
// zeros.
TSumasHoras SumasOperario(const calc::CalcContext& ctx, const QString& operario) {
  TSumasHoras s;
  for (const auto& [clave, suma] : SumasListaHoras(ctx).operario) {
    if (clave.second != operario) continue;
    s.horas += suma.horas;
    s.descuento += suma.descuento;
    s.base += suma.base;
    s.impuestos += suma.impuestos;
    s.total += suma.total;
  }
  return s;
}

TSumasHoras SumasTotales(const calc::CalcContext& ctx) { return SumasListaHoras(ctx).total; }

}  // namespace catalogos
