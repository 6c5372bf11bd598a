#include "app/catalogues/informes_personal.h"

#include <QDateTime>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/catalogues/informe_horas_personal.h"
#include "app/shell/estado_programa.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"

namespace catalogos {

namespace {

using platform::report::Band;
using platform::report::Report;
using platform::report::RowView;

void AnadirWhere(std::string& texto, const std::string& condicion) {
  texto += texto.empty() ? " Where " : " and ";
  texto += condicion;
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
  const TDatoInforme datos[] = {
      {0, 0, "Nombre", "CONDUCTOR"},          {75, 0, "NIF", "NIF"},
      {130, 0, "Pasaporte", "PASAPORTE"},     {0, 5, "Fecha Alta", "FECHA_ALTA"},
      {75, 5, "Puesto", "CARGO"},             {130, 5, "P.R.", "PER_RESIDENCIA"},
      {0, 10, "Domicilio", "DOMICILIO"},      {75, 10, "Población", "POBLACION"},
      {0, 15, "C. Postal", "COD_POSTAL"},     {75, 15, "Provincia", "PROVINCIA"},
      {0, 20, "Situación laboral", "SITUACION"}, {75, 20, "Trabajo que realiza", "S_CARGO"},
      {0, 30, "Permisos", "PER_CONDUCIR"},    {0, 35, "Expedido", "FECHA_EXP"},
      {75, 35, "Renovado", "FECHA_RENOV"},    {130, 35, "Caduca", "CADUCA_PER_CON"},
      {0, 40, "Puntos permiso de conducir", "PUNTOS_PER_CON"}, {75, 40, "Revisado", "FECHA_PUNTOS"},
      {130, 40, "Caduca", "CADUCA_PUNTOS"},   {0, 45, "Tarjeta de conductor descargada el", "RENOV_DES_TAR"},
      {130, 45, "Volver a descargar", "CADUCA_DES_TAR"}, {0, 50, "Certificación CAP", "FECHA_EXP_CAP"},
      {75, 50, "Renovación", "FECHA_CAP"},    {130, 50, "Caduca", "CADUCA_CAP"},
      {0, 55, "Certificación ADR", "FECHA_EXP_ADR"}, {75, 55, "Renovación", "FECHA_ADR"},
      {130, 55, "Caduca", "CADUCA_ADR"},
  };
  AnadirDatos(d, datos, 28, 40);
  d.AddLabel({0, 25, 28, 5}, QStringLiteral("Tipo de Contrato")).Bold();
  d.AddExpression({28, 25, 30, 5}, [](const RowView& fila) {
    return fila.Value(QStringLiteral("TIPO_CONTRATO")).toBool() ? QStringLiteral("Indefinido")
                                                                 : QStringLiteral("Temporal");
  });
  const TDatoInforme baja[] = {{75, 25, "Fecha de Baja", "FECHA_BAJA"}};
  AnadirDatos(d, baja, 28, 40);
  AnadirNotas(d, QStringLiteral("Observaciones"), QStringLiteral("OBSERVACIONES"));
  // The protective equipment handed to the person.
  platform::binding::TDataSetRows equipos(epi.t());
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
  sub.detail.AddDataText({0, 0, 60, 5}, QStringLiteral("S_EQUIPO"));
  AddCampo(sub.detail, {60, 0, 30, 5}, QStringLiteral("FECHAENTREGA"));
  AddCampo(sub.detail, {90, 0, 30, 5}, QStringLiteral("FECHACADUCA"));
  sub.detail.AddDataText({120, 0, 30, 5}, QStringLiteral("CANTIDAD"));
  return r.Prepare();
}

}  // namespace

std::string TextoSeleccionPersonal(const TSeleccionPersonal& s) {
  std::string texto;
  if (s.persona > 0) AnadirWhere(texto, "Codigo = " + std::to_string(s.persona));
  if (s.empresa > 0) AnadirWhere(texto, "Empresa = " + std::to_string(s.empresa));
  if (s.estado >= 0 && s.estado <= 2) AnadirWhere(texto, "Estado_Persona = '" + std::to_string(s.estado) + "'");
  if (s.cargo > 0) AnadirWhere(texto, "Cargo = " + std::to_string(s.cargo));
  return texto;
}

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

int PrepararListaHorTraPer(const calc::CalcContext& ctx, const TCriteriosHoras& c) {
  calc::TConsulta(ctx, calc::TBase::Local, {"Delete from ListaHorTraPer"}).Ejecutar();
  TSeleccionPersonal s = c.personas;
  s.persona = c.persona;
  std::string seleccion = TextoSeleccionPersonal(s);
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
      const bool equipo = h.FindField("COD_EQUIPO") != nullptr && h.FindField("MATRICULA") == nullptr;
      for (h.First(); !h.Eof(); h.Next()) {
        lista->Append();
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
