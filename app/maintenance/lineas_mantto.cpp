#include "app/maintenance/lineas_mantto.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/catalogues/lista_personal.h"
#include "app/lists/totales_lineas.h"
#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/mano_obra_mantto.h"
#include "app/shell/line_money.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace mantto {

namespace {

using TClase = TColumnaLinea::TClase;

TDescripcionLineas ManoObra() {
  return {TTipoLineasMantto::ManoObra,
          "HorasRepMantto",
          "GridHorasManttoVehi",
          "HorRepManttoVehi",
          "NOTAS",
          "Fecha",
          true,
          QStringLiteral("Error al editar Horas Trabajadas."),
          QStringLiteral("Error al eliminar Horas Trabajadas."),
          QStringLiteral("La base de datos de Horas Trabajadas está vacía."),
          {{"Fecha", TClase::Fecha, "FECHA"},
           {"Operario", TClase::Texto, "S_OPERARIO"},
           {"Horas Trabajo", TClase::Importe, "HORAS_TRABAJO"},
           {"Precio Hora", TClase::Importe, "PRECIO_HORA"},
           {"Importe", TClase::Importe, "IMPORTE"},
           {"% Dcto.", TClase::Tasa, "TIPO_DESCUENTO", "Descuentos"},
           {"Descuento", TClase::Importe, "DESCUENTO"},
           {"Base Imponible", TClase::Importe, "BASE_IMPONIBLE"},
           {"% Aplicado", TClase::Tasa, "TIPO_IMPUESTO", "Impuestos"},
           {"Impuestos", TClase::Importe, "IMPUESTOS"},
           {"Total", TClase::Importe, "TOTAL"}},
          {"LblTotalHoras", "LblImporte", "LblDcto", "LblBaseImpo", "LblImpuestos", "LblTotal"}};
}

TDescripcionLineas Materiales() {
  return {TTipoLineasMantto::Materiales,
          "RepuMantto",
          "GridRepuManttoVehi",
          "RepuManttoVehi",
          "NOTAS",
          "Fecha",
          true,
          QStringLiteral("Error al editar Materiales."),
          QStringLiteral("Error al eliminar Materiales."),
          QStringLiteral("La base de datos de Materiales está vacía."),
          {{"Fecha", TClase::Fecha, "FECHA"},
           {"Referencia", TClase::Texto, "REFERENCIA"},
           {"Material", TClase::Texto, "ARTI_REPU"},
           {"Tipo", TClase::Texto, "TIPO"},
           {"Medida", TClase::Texto, "MEDIDA"},
           {"Cantidad", TClase::Importe, "CANTIDAD"},
           {"Precio", TClase::Importe, "PRECIO"},
           {"Importe", TClase::Importe, "IMPORTE"},
           {"% Dcto.", TClase::Tasa, "TIPO_DESCUENTO", "Descuentos"},
           {"Descuento", TClase::Calculado, "IDescuento"},
           {"Base Imponible", TClase::Calculado, "BaseImponible"},
           {"% Aplicado", TClase::Tasa, "TIPO_IMPUESTO", "Impuestos"},
           {"Impuestos", TClase::Importe, "IMPUESTOS"},
           {"Total", TClase::Calculado, "TotImporte"},
           {"Proveedor", TClase::Texto, "S_PROVEEDOR"}},
          {}};
}

TDescripcionLineas TrabajoExterno() {
  return {TTipoLineasMantto::TrabajoExterno,
          "RepExternaMantto",
          "GridRepExtMttoVehi",
          nullptr,
          "TRABAJO",
          "Fecha_Ini",
          false,
          QStringLiteral("Error al editar Trabajos Externos."),
          QStringLiteral("Error al eliminar Trabajos Externos."),
          QStringLiteral("La base de datos de Trabajos Externos está vacía."),
          {{"Entrada", TClase::Fecha, "FECHA_INI"},
           {"Salida", TClase::Fecha, "FECHA_FIN"},
           {"Taller", TClase::Texto, "S_TALLER"},
           {"Horas", TClase::Importe, "HORAS_TALLER"},
           {"Precio", TClase::Importe, "PRECIO_HORA"},
           {"Importe", TClase::Importe, "IMPORTE_MOB"},
           {"% Descto. M.O.", TClase::Tasa, "TIPO_DESCTO_MOB", "Descuentos"},
           {"Descuento M.O.", TClase::Importe, "DESCUENTO_MOB"},
           {"Base Impo. M.O.", TClase::Importe, "BASE_IMPONIBLE_MOB"},
           {"% Impuesto M.O.", TClase::Tasa, "TIPO_IMPU_MOB", "Impuestos"},
           {"Impuestos M.O.", TClase::Importe, "IMPUESTOS_MOB"},
           {"Total M.O.", TClase::Importe, "TOTAL_MOB"},
           {"Importe Mat.", TClase::Importe, "IMPORTE_MAT"},
           {"% Descto Mat.", TClase::Tasa, "TIPO_DESCTO_MAT", "Descuentos"},
           {"Descto. Mat.", TClase::Importe, "DESCUENTO_MAT"},
           {"Base Impo. Mat.", TClase::Importe, "BASE_IMPONIBLE_MAT"},
           {"% Imuesto Mat.", TClase::Tasa, "TIPO_IMPU_MAT", "Impuestos"},
           {"Impuestos Mat.", TClase::Importe, "IMPUESTOS_MAT"},
           {"Total Mat.", TClase::Importe, "TOTAL_MAT"},
           {"Total Reparación", TClase::Importe, "TOTAL"}},
          {"LblTotalHoras", "LblImporte", "LblDescuento", "LblBaseImpo", "LblImpuestos", "LblTotal", "LblImporteMat",
           "LblDesctoMat", "LblBaseImpoMat", "LblImpuestosMat", "LblTotalMat"}};
}

double Tasa(const calc::CalcContext& ctx, const char* tabla, int codigo) {
  const bool descuento = QLatin1String(tabla) == QLatin1String("Descuentos");
  return TasaCatalogo(ctx, tabla, descuento ? "DESCUENTO" : "IMPUESTOS", codigo);
}

QString TextoColumna(const calc::CalcContext& ctx, const TColumnaLinea& c, const engine::TDataSet& f) {
  switch (c.clase) {
    case TClase::Fecha: {
      const QDate d = calc::Fecha(f.FieldByName(c.campo));
      return d.isValid() ? d.toString("dd/MM/yyyy") : QString();
    }
    case TClase::Texto:
      return calc::Texto(f.FieldByName(c.campo));
    case TClase::Importe: {
      const engine::TField& campo = f.FieldByName(c.campo);
      return campo.IsNull() ? QString() : common::FormatearImporte(calc::Numero(campo));
    }
    case TClase::Tasa: {
      const int codigo = calc::Entero(f.FieldByName(c.campo));
      return codigo > 0 ? common::FormatearImporte(Tasa(ctx, c.tabla, codigo)) : QString();
    }
    case TClase::Calculado: {
      // A parts line's money, only when it has a quantity or a price.
      using app::shell::Moneda;
      const app::shell::TCurrency cantidad = app::shell::LeerMonedaCero(f.FieldByName("CANTIDAD")),
                                  precio = app::shell::LeerMonedaCero(f.FieldByName("PRECIO"));
      if (cantidad <= 0 && precio <= 0) return {};
      const app::shell::TLineMoney m = app::shell::LineMoney(
          cantidad, precio, Moneda(Tasa(ctx, "Descuentos", calc::Entero(f.FieldByName("TIPO_DESCUENTO")))),
          Moneda(Tasa(ctx, "Impuestos", calc::Entero(f.FieldByName("TIPO_IMPUESTO")))));
      const QLatin1String campo(c.campo);
      const app::shell::TCurrency valor = campo == QLatin1String("IDescuento")      ? m.Descuento
                                          : campo == QLatin1String("BaseImponible") ? m.BaseImponible
                                                                                    : m.Total;
      return common::FormatearImporte(app::shell::Real(valor));
    }
  }
  return {};
}

}  // namespace

const TDescripcionLineas& DescripcionLineas(TTipoLineasMantto tipo) {
  static const TDescripcionLineas descripciones[] = {ManoObra(), Materiales(), TrabajoExterno()};
  return descripciones[static_cast<int>(tipo)];
}

TListaLineasMantto::TListaLineasMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor,
                                       TTipoLineasMantto tipo, app::lists::TPageState& estado, QString rutaIni,
                                       QDate desde, QDate hasta)
    : ctx_(ctx),
      vehiculo_(editor.Vehiculo().Codigo),
      registro_(editor.Registro()),
      solo_lectura_(editor.Modo() == 3),
      desc_(DescripcionLineas(tipo)),
      estado_(estado),
      ini_(std::move(rutaIni)),
      desde_(desde),
      hasta_(hasta) {
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionOcultarColumnas"});
  if (tipo == TTipoLineasMantto::ManoObra) estado_.DeclararAcciones({"BtnFiltro", "BtnEliminafiltro"});
}

TListaLineasMantto::TListaLineasMantto(const calc::CalcContext& ctx, int vehiculo, int registro,
                                       TTipoLineasMantto tipo, app::lists::TPageState& estado, QString rutaIni)
    : ctx_(ctx),
      vehiculo_(vehiculo),
      registro_(registro),
      solo_lectura_(true),
      desc_(DescripcionLineas(tipo)),
      estado_(estado),
      ini_(std::move(rutaIni)) {
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionOcultarColumnas"});
}

void TListaLineasMantto::Cambiar(int vehiculo, int registro) {
  vehiculo_ = vehiculo;
  registro_ = registro;
  Refrescar();
}

void TListaLineasMantto::Refrescar() {
  filas_.clear();
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbLineas from ") + desc_.tabla,
                     "Where Cod_Mantto = :r and Matricula = :v", std::string("Order By ") + desc_.fecha + ", Codigo"});
  q.Param("r").SetAsInteger(registro_);
  q.Param("v").SetAsInteger(vehiculo_);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaLineaMantto fila;
    fila.Codigo = calc::Entero(q.Campo("CODIGO"));
    for (const TColumnaLinea& c : desc_.columnas) fila.Textos << TextoColumna(ctx_, c, q.q());
    fila.Notas = calc::Texto(q.Campo(desc_.notas));
    filas_.push_back(std::move(fila));
  }
  estado_.PonerTexto("PnlNumReg", QString::number(filas_.size()));
  const bool activas = AccionesHabilitadas();
  for (const char* accion : {"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionOcultarColumnas"}) {
    estado_.HabilitarAccion(accion, activas);
  }
  if (estado_.TieneAccion("BtnFiltro")) {
    const bool filtro = catalogos::HayFiltro(catalogos::LeerCriteriosPersonal(ctx_.estado->RutaConfigIni()));
    estado_.HabilitarAccion("BtnFiltro", activas);
    estado_.HabilitarAccion("BtnEliminafiltro", activas && filtro);
  }
  estado_.PonerHintRejilla(desc_.rejilla, QStringLiteral("Contenido de la base de datos (DOBLE CLICK para editar)"));
  Totales();
}

void TListaLineasMantto::FiltrarOperarios(const std::function<void(catalogos::TFiltroConductores&)>& abrir) {
  if (!AccionesHabilitadas()) return;
  catalogos::TFiltroConductores filtro(ctx_);
  filtro.Mostrar();
  abrir(filtro);
  if (ctx_.estado->DialogoAceptado) AplicarFiltroOperarios(filtro.Criterios());
}

void TListaLineasMantto::EliminarFiltroOperarios() {
  if (!AccionesHabilitadas()) return;
  app::shell::TCriteriosPersonal c = catalogos::LeerCriteriosPersonal(ctx_.estado->RutaConfigIni());
  c.Empresa = 0;
  c.Estado = -1;
  c.Cargo = 0;
  AplicarFiltroOperarios(c);
}

void TListaLineasMantto::AplicarFiltroOperarios(const app::shell::TCriteriosPersonal& criterios) {
  ctx_.estado->CriteriosPersonal = criterios;
  catalogos::GuardarCriteriosPersonal(ctx_.estado->RutaConfigIni(), criterios);
  Refrescar();
}

void TListaLineasMantto::Totales() {
  if (desc_.etiquetas.empty()) return;
  app::lists::TClavesLineas k;
  k.Tabla = desc_.tabla;
  k.Clave1 = registro_;
  k.Columna1 = "Cod_Mantto";
  k.Clave2 = vehiculo_;
  k.Columna2 = "Matricula";
  k.Desde = desde_;
  k.Hasta = hasta_;
  k.ColumnaDesde = k.ColumnaHasta = desc_.fecha;
  const app::lists::TTotalesLineas totales({ctx_.sesion, ctx_.base});
  if (desc_.tipo == TTipoLineasMantto::ManoObra) {
    std::array<QString, 6> e;
    std::copy(desc_.etiquetas.begin(), desc_.etiquetas.end(), e.begin());
    totales.TotalesManoObra(&estado_, e, k);
  } else {
    std::array<QString, 11> e;
    std::copy(desc_.etiquetas.begin(), desc_.etiquetas.end(), e.begin());
    totales.TotalesTrabajoExterno(&estado_, e, k);
  }
}

int TListaLineasMantto::AlturaNotas() const {
  const int altura = desc_.seccion ? platform::TIniFile(ini_).ReadInteger(desc_.seccion, "PnlNotas", 0) : 0;
  return std::clamp(altura, 74, 150);
}

void TListaLineasMantto::MoverNotas(int altura) const {
  if (!desc_.seccion) return;
  platform::TIniFile f(ini_);
  f.WriteInteger(desc_.seccion, "PnlNotas", altura);
}

bool TListaLineasMantto::PuedeAnadir() const {
  return !desc_.derechos || ConDerecho(ctx_, ctx_.estado->fCrear());
}

bool TListaLineasMantto::PuedeEditar() const {
  if (desc_.derechos && !ConDerecho(ctx_, ctx_.estado->fModificar())) return false;
  if (!filas_.empty()) return true;
  common::MostrarMensaje(desc_.errorEditar, desc_.vacia, common::TipoMensaje::Error);
  return false;
}

bool TListaLineasMantto::PuedeEliminar() const {
  if (desc_.derechos && !ConDerecho(ctx_, ctx_.estado->fEliminar())) return false;
  if (!filas_.empty()) return true;
  common::MostrarMensaje(desc_.errorEliminar, desc_.vacia, common::TipoMensaje::Error);
  return false;
}

TPantallaMaterial::TPantallaMaterial(app::shell::TEstadoPrograma& estado, bool activa)
    : estado_(estado), anterior_(estado.PantallaActual) {
  if (activa) estado_.PantallaActual = kPaginaMaterialMantto;
}

TPantallaMaterial::~TPantallaMaterial() { estado_.PantallaActual = anterior_; }

purchasing::TDocumentoLinea PadreRepuMantto(const calc::CalcContext& ctx, const TEditorMantenimiento& editor) {
  purchasing::TDocumentoLinea padre;
  padre.claves = {{"MATRICULA", engine::TValue(std::int32_t{editor.Vehiculo().Codigo})},
                  {"COD_MANTTO", engine::TValue(std::int32_t{editor.Registro()})}};
  padre.fecha = editor.Datos.Fecha.isValid() ? editor.Datos.Fecha : ctx.Hoy();
  return padre;
}

int FilaNavegador(TMovimientoLinea movimiento, int actual, int filas) {
  if (filas <= 0) return -1;
  // No current row: the list stands before its first row.
  const int desde = actual >= 0 && actual < filas ? actual : -1;
  int destino = -1;
  switch (movimiento) {
    case TMovimientoLinea::Primero: destino = 0; break;
    case TMovimientoLinea::Anterior: destino = desde - 1; break;
    case TMovimientoLinea::Siguiente: destino = desde + 1; break;
    case TMovimientoLinea::Ultimo: destino = filas - 1; break;
  }
  if (destino < 0 || destino >= filas || destino == desde) return -1;
  return destino;
}

}  // namespace mantto
