#include "app/equipment/informe_mantto_equi.h"

#include "app/calc/calc_datos.h"
#include "app/equipment/informe_prox_mantto_equi.h"
#include "app/kit/criterios_historico.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace equipos {

using app::lists::TTextoFiltro;
using calc::Entero;
using calc::TBase;
using calc::TConsulta;

namespace {

QString Q(const char* texto) { return QString::fromUtf8(texto); }

// The names of a record's task rows of one table, in name order, each
// ended by a line break.
QString NombresTareasEqui(const calc::CalcContext& ctx, const char* tabla, int registro) {
  TConsulta t(ctx, TBase::Principal,
              {std::string("Select S_Tarea Into Memory BdTareas from ") + tabla, "Where Cod_Mantto = :CodMantto",
               "ORDER BY S_Tarea"});
  t.Param("CodMantto").SetAsInteger(registro);
  QString nombres;
  for (t.Abrir(); !t.q().Eof(); t.q().Next()) nombres += calc::Texto(t.Campo("S_TAREA")) + QLatin1Char('\n');
  return nombres;
}

// Whether the record holds a task row of the kind (of the task when one is
// chosen) dated within the period.
bool TieneTareaEqui(const calc::CalcContext& ctx, const TCriteriosListaManttoEqui& c, bool otras, int equipo,
                    int registro) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  t.Clave(Q("Cod_Equipo = "), equipo)
      .Clave(Q("Tarea = "), otras ? c.OtraTarea : c.Tarea)
      .Clave(Q("Cod_Mantto = "), registro)
      .Desde(Q("Fecha"), c.Desde)
      .Hasta(Q("Fecha"), c.Hasta);
  TConsulta q(ctx, TBase::Principal,
              {otras ? "Select Codigo Into Memory BdTareas from OtrasTarMttoEquiReali"
                     : "Select Codigo Into Memory BdTareas from TareasMttoEquiRealizadas"});
  q.Linea(calc::Ansi(t.Resultado()));
  q.Abrir();
  return !q.q().IsEmpty();
}

}  // namespace

QString TextoPeriodoManttoEqui(const QDate& desde, const QDate& hasta) {
  QString texto;
  if (desde.isValid()) texto += QStringLiteral(" Del ") + common::TextoFecha(desde);
  if (hasta.isValid()) texto += QStringLiteral(" Al ") + common::TextoFecha(hasta);
  return texto.left(60);
}

int LlenarListaManttoEqui(const calc::CalcContext& ctx, const TCriteriosListaManttoEqui& c, int equipo,
                          TTipoTareaManttoEqui tipo, app::lists::TProgreso& progreso) {
  {
    calc::TTabla lista(ctx, TBase::Local, "ListaManttoEqui");
    lista->EmptyTable();
  }
  // "Equipo Selccionado" on no machine selects none.
  if (c.EquipoSeleccionado && equipo <= 0) return 0;
  TTextoFiltro equipos(TTextoFiltro::TUnion::Where);
  if (c.EquipoSeleccionado) equipos.Clave(Q("Codigo = "), equipo);
  TConsulta e(ctx, TBase::Principal, {"Select * Into Memory BdEquipos from Equipos1"});
  e.Linea(calc::Ansi(equipos.Resultado()));
  e.Linea(ctx.Config().Empre_Equi_Activa ? "ORDER BY S_Empresa, Matri_Equi, Codigo" : "ORDER BY Matri_Equi, Codigo");
  calc::TTabla lista(ctx, TBase::Local, "ListaManttoEqui");
  int filas = 0;
  for (e.Abrir(); !e.q().Eof(); e.q().Next()) {
    const engine::TDataSet& m = e.q();
    const int codigo = Entero(m.FieldByName("CODIGO"));
    TTextoFiltro registros(TTextoFiltro::TUnion::Where);
    registros.Clave(Q("Cod_Equipo = "), codigo)
        .Clave(Q("Taller = "), c.Taller)
        .Desde(Q("Fecha"), c.Desde)
        .Hasta(Q("Fecha"), c.Hasta);
    TConsulta r(ctx, TBase::Principal, {"Select * Into Memory BdManttoEqui from ManttoEquipos"});
    r.Linea(calc::Ansi(registros.Resultado()));
    r.Linea("ORDER BY Fecha, Codigo");
    for (r.Abrir(); !r.q().Eof(); r.q().Next()) {
      const int registro = Entero(r.Campo("CODIGO"));
      progreso.Paso();
      // The task report lists a record once, when it holds a task asked.
      if (tipo != TTipoTareaManttoEqui::Ninguna &&
          !TieneTareaEqui(ctx, c, tipo == TTipoTareaManttoEqui::OtrasTareas, codigo, registro))
        continue;
      engine::TEngineTable& l = lista.t();
      auto copiar = [&l](const char* destino, const engine::TDataSet& origen, const char* campo) {
        l.FieldByName(destino).Assign(origen.FieldByName(campo));
      };
      l.Append();
      copiar("EMPRESA", m, "S_EMPRESA");
      copiar("S_EQUIPO", m, "S_TIPO_EQUI");
      copiar("MATRI_EQUI", m, "MATRI_EQUI");
      copiar("MARCA_EQUI", m, "S_MARCA_EQUI");
      copiar("MODELO_EQUI", m, "S_MODELO_EQUI");
      copiar("COD_EQUIPO", m, "CODIGO");
      copiar("MATRI_VEHI", m, "S_MATRI_VEHI");
      copiar("COD_EQUI", m, "COD_EQUIPO");
      copiar("HORAS_TRABAJO", m, "HORAS_TRABAJO");
      if (calc::Fecha(r.Campo("FECHA")).isValid()) copiar("FECHA", r.q(), "FECHA");
      copiar("HORAS", r.q(), "HORAS");
      copiar("S_TALLER", r.q(), "S_TALLER");
      copiar("FACTURA", r.q(), "FACTURA");
      copiar("NOTAS", r.q(), "NOTAS");
      l.FieldByName("COD_MANTTO").SetAsInteger(registro);
      l.FieldByName("TAREAS").SetAsString(calc::Ansi(NombresTareasEqui(ctx, "TareasMttoEquiRealizadas", registro)));
      l.FieldByName("OTRAS_TAREAS").SetAsString(calc::Ansi(NombresTareasEqui(ctx, "OtrasTarMttoEquiReali", registro)));
      l.Post();
      ++filas;
    }
    progreso.Paso();
  }
  return filas;
}

mantto::TOpcionesInformeMantto OpcionesInformeManttoEqui(const calc::CalcContext& ctx,
                                                         const TCriteriosListaManttoEqui& c, bool listaTareas) {
  const mantto::TTipoMantto& tipo = mantto::TipoManttoEquipo();
  mantto::TOpcionesInformeMantto o = mantto::OpcionesInformeTipo(tipo, false);
  const QString& periodo = c.TextoPeriodo;
  o.Titulo = listaTareas ? (QStringLiteral("Tareas de Mantenimiento") + periodo).left(83)
                         : (QStringLiteral("Tareas de Mantenimiento de Equipos") + periodo).left(94);
  o.TituloNotas = QStringLiteral("Observaciones");
  o.CabeceraEmpresa = ctx.Config().Empre_Equi_Activa;
  o.PieEmpresa = !c.EquipoSeleccionado;
  o.ManoObra = c.ManoObra;
  o.Materiales = c.Materiales;
  if (listaTareas) {
    o.TablaTareas = tipo.Tareas;
    o.TablaOtrasTareas = tipo.OtrasTareas;
  }
  return o;
}

// ---- The dialog

void TFiltroListaManttoEqui::Mostrar() {
  kit::TCriteriosDialogoHisto::Mostrar();
  ElegirSecciones(2);
  tipo_ = TTipoTareaManttoEqui::Ninguna;
  prox_ = false;
  del_.clear();
  al_.clear();
  periodo_.clear();
}

void TFiltroListaManttoEqui::CambiarDesde(const QString& texto) {
  kit::TCriteriosDialogoHisto::CambiarDesde(texto);
  if (!c_.Desde.isValid()) return FechasSinOrden();
  del_ = TextoPeriodoManttoEqui(c_.Desde, {});
  periodo_ = del_.left(60);
}

void TFiltroListaManttoEqui::CambiarHasta(const QString& texto) {
  kit::TCriteriosDialogoHisto::CambiarHasta(texto);
  if (!c_.Hasta.isValid()) return FechasSinOrden();
  al_ = TextoPeriodoManttoEqui({}, c_.Hasta);
  periodo_ = (del_ + al_).left(60);
}

void TFiltroListaManttoEqui::QuitarDesde() {
  kit::TCriteriosDialogoHisto::QuitarDesde();
  FechasSinOrden();
}

void TFiltroListaManttoEqui::QuitarHasta() {
  kit::TCriteriosDialogoHisto::QuitarHasta();
  FechasSinOrden();
}

// A date gone: the texts of the dates left.
void TFiltroListaManttoEqui::FechasSinOrden() {
  if (!c_.Desde.isValid()) del_.clear();
  if (!c_.Hasta.isValid()) al_.clear();
  periodo_ = (del_ + al_).left(60);
}

void TFiltroListaManttoEqui::ElegirTipoTarea(int opcion) {
  tipo_ = opcion == 0   ? TTipoTareaManttoEqui::Mantenimiento
          : opcion == 1 ? TTipoTareaManttoEqui::OtrasTareas
                        : TTipoTareaManttoEqui::Ninguna;
  // A task kind takes the place of the next-maintenance report, and of the
  // other kind's task.
  if (tipo_ != TTipoTareaManttoEqui::Ninguna) prox_ = false;
  if (tipo_ != TTipoTareaManttoEqui::Mantenimiento) QuitarOtro(kTarea);
  if (tipo_ != TTipoTareaManttoEqui::OtrasTareas) QuitarOtro(kOtraTarea);
}

void TFiltroListaManttoEqui::ElegirProxMantto(bool elegido) { prox_ = elegido && ProxManttoHabilitado(); }

void TFiltroListaManttoEqui::ElegirSecciones(int opcion) { secciones_ = opcion < 0 || opcion > 2 ? 2 : opcion; }

TCriteriosListaManttoEqui TFiltroListaManttoEqui::CriteriosInforme() const {
  TCriteriosListaManttoEqui r;
  r.Taller = c_.Taller;
  r.Desde = c_.Desde;
  r.Hasta = c_.Hasta;
  r.Tarea = c_.Otro(kTarea);
  r.OtraTarea = c_.Otro(kOtraTarea);
  r.EquipoSeleccionado = c_.Seleccion == 0;
  r.ManoObra = secciones_ != 1;
  r.Materiales = secciones_ != 0;
  r.TextoPeriodo = periodo_;
  return r;
}

TFiltroListaManttoEqui::TResultado TFiltroListaManttoEqui::Aceptar(int equipo) {
  const TCriteriosListaManttoEqui c = CriteriosInforme();
  listaTareas_ = tipo_ != TTipoTareaManttoEqui::Ninguna;
  informeProx_ = prox_ && !listaTareas_;
  {
    mantto::TFaseProgreso fase(Progreso, mantto::TTituloProgreso::Informe);
    app::lists::TProgreso progreso([&fase](int) { fase.Avanzar(); });
    if (informeProx_) {
      {
        calc::TTabla lista(ctx_, TBase::Local, "ListaProxManttoEqui");
        lista->EmptyTable();
      }
      app::lists::TCriteriosEquipos equipos;
      equipos.SoloUno = c.EquipoSeleccionado;
      equipos.Equipo = equipo;
      filas_ = c.EquipoSeleccionado && equipo <= 0
                   ? 0
                   : app::lists::PrepararListaProxManttoEqui({ctx_.sesion, ctx_.base},
                                                             {ctx_.sesion_local, ctx_.base_local}, equipos, c.Taller,
                                                             c.Desde, c.Hasta);
    } else {
      filas_ = LlenarListaManttoEqui(ctx_, c, equipo, tipo_, progreso);
    }
  }
  if (filas_ == 0) {
    common::MostrarMensaje(Q("Atención"), informeProx_ ? Q("No hay datos para listar") : Q("No hay datos para Imprimir"),
                           common::TipoMensaje::Error);
    return TResultado::SinDatos;
  }
  return TResultado::Informe;
}

platform::report::PreparedReport TFiltroListaManttoEqui::Informe() const {
  if (informeProx_) {
    std::optional<platform::report::PreparedReport> prox = InformeProxManttoEqui(ctx_);
    return prox ? std::move(*prox) : platform::report::PreparedReport{};
  }
  return mantto::InformeMantto(ctx_, OpcionesInformeManttoEqui(ctx_, CriteriosInforme(), listaTareas_), {}).Paginas;
}

}  // namespace equipos
