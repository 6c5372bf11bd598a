#include "app/maintenance/mano_obra_mantto.h"

#include <algorithm>

#include "app/catalogues/lista_personal.h"
#include "app/lists/filtros_listas.h"
#include "app/maintenance/comun_mantto.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace mantto {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;

namespace {


bool ConLineas(int lineas, const QString& titulo) {
  if (lineas > 0) return true;
  common::MostrarMensaje(titulo, QStringLiteral("La base de datos de Horas Trabajadas está vacía."),
                         common::TipoMensaje::Error);
  return false;
}

QString Texto2(double v) { return v > 0 ? common::FormatearImporte(v) : QStringLiteral("0,00"); }

}  // namespace

double TasaCatalogo(const calc::CalcContext& ctx, const char* tabla, const char* campo, int codigo) {
  if (codigo <= 0) return 0;
  TConsulta q(ctx, TBase::Principal, {std::string("Select * Into Memory DbTasa from ") + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  return q.q().IsEmpty() ? 0 : Numero(q.Campo(campo));
}

bool AceptarLineaMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, std::size_t tabla, int modo,
                        int& linea, const std::function<void(calc::TTabla&)>& rellenar) {
  if (modo == 3 &&
      !common::MostrarPregunta(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  const calc::TTablaLineas& lineas = TipoEdicionMantto().lineas[tabla];
  try {
    calc::TTabla t(ctx, TBase::Principal, lineas.detalle);
    if (modo == 3) {
      editor.Edicion().AnotarLinea(lineas, linea, calc::TAccionLinea::Eliminar);
      if (t->Locate("CODIGO", linea)) t->Delete();
    } else {
      if (modo == 1) {
        t->Append();
      } else {
        if (!t->Locate("CODIGO", linea)) throw std::runtime_error("Line not found");
        t->Edit();
      }
      t.Campo("ACCION").SetAsString(modo == 1 ? "A" : "M");
      t.Campo("MODIFICADO").SetAsBoolean(modo != 1);
      t.Campo("MATRICULA").SetAsInteger(editor.Vehiculo().Codigo);
      t.Campo("COD_MANTTO").SetAsInteger(editor.Registro());
      t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
      rellenar(t);
      t->Post();
      linea = Entero(t.Campo("CODIGO"));
      if (modo == 1) editor.Edicion().AnotarLinea(lineas, linea, calc::TAccionLinea::Anadir);
    }
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), modo == 1   ? QStringLiteral("Error al AÑADIR registro.")
                                                           : modo == 2 ? QStringLiteral("Error al EDITAR registro.")
                                                                       : QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
  editor.LineaCambiada();
  return true;
}

app::shell::TLineMoney ImportesManoObra(double horas, double precio, double importe, double tipo_descuento,
                                        double tipo_impuesto) {
  const app::shell::TCurrency h = app::shell::Moneda(horas), p = app::shell::Moneda(precio),
                              i = app::shell::Moneda(importe);
  const app::shell::TCurrency base = h > 0 && p > 0 ? app::shell::Producto(h, p) : (i > 0 ? i : 0);
  return app::shell::LineMoney(base, app::shell::Moneda(tipo_descuento), app::shell::Moneda(tipo_impuesto));
}

std::vector<std::pair<int, QString>> OperariosOfrecidos(const calc::CalcContext& ctx) {
  const app::shell::TCriteriosPersonal c = catalogos::LeerCriteriosPersonal(ctx.estado->RutaConfigIni());
  const QString filtro = app::lists::FiltroPersonal(c.Estado, c.Empresa, c.Cargo);
  TConsulta q(ctx, TBase::Principal, {"Select Codigo, Conductor Into Memory DbOperarios from Conductores"});
  if (!filtro.isEmpty()) q.Linea("Where " + filtro.toStdString());
  q.Linea("Order By Conductor");
  std::vector<std::pair<int, QString>> personas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    personas.emplace_back(Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("CONDUCTOR")));
  }
  return personas;
}

bool PuedeAnadirManoObra(const calc::CalcContext& ctx) { return ConDerecho(ctx, ctx.estado->fCrear()); }

bool PuedeEditarManoObra(const calc::CalcContext& ctx, int lineas) {
  return ConDerecho(ctx, ctx.estado->fModificar()) && ConLineas(lineas, QStringLiteral("Error al editar Horas Trabajadas."));
}

bool PuedeEliminarManoObra(const calc::CalcContext& ctx, int lineas) {
  return ConDerecho(ctx, ctx.estado->fEliminar()) &&
         ConLineas(lineas, QStringLiteral("Error al eliminar Horas Trabajadas."));
}

TLineaManoObra::TLineaManoObra(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo, int linea)
    : ctx_(ctx), editor_(editor), modo_(modo), linea_(linea) {}

app::shell::TLineMoney TLineaManoObra::Importes() const {
  return ImportesManoObra(Horas, Precio, Importe, TasaCatalogo(ctx_, "Descuentos", "DESCUENTO", TipoDescuento),
                          TasaCatalogo(ctx_, "Impuestos", "IMPUESTOS", TipoImpuesto));
}

void TLineaManoObra::Mostrar() {
  const QString errores[] = {"Error al intentar AÑADIR registro.", "Error al intentar EDITAR registro.",
                             "Error al intentar ELIMINAR registro."};
  try {
    if (modo_ == 1) {
      titulo_ = QStringLiteral("Añadir Horas Reparación");
      Fecha = editor_.Datos.Fecha.isValid() ? editor_.Datos.Fecha : ctx_.Hoy();
      const app::shell::TConfig& config = ctx_.Config();
      if (config.F_Impuestos && TasaCatalogo(ctx_, "Impuestos", "CODIGO", config.Impuestos) > 0) TipoImpuesto = config.Impuestos;
      return;
    }
    titulo_ = modo_ == 2 ? QStringLiteral("Editar Horas Reparación") : QStringLiteral("Eliminar Horas Reparación");
    TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbLinea from HorasRepMantto", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(linea_);
    q.Abrir();
    if (q.q().IsEmpty()) throw std::runtime_error("Labour line not found");
    Operario = Entero(q.Campo("OPERARIO"));
    SOperario = calc::Texto(q.Campo("S_OPERARIO")).left(40);
    Fecha = calc::Fecha(q.Campo("FECHA"));
    Horas = Numero(q.Campo("HORAS_TRABAJO"));
    Precio = Numero(q.Campo("PRECIO_HORA"));
    Importe = Numero(q.Campo("IMPORTE"));
    TipoDescuento = Entero(q.Campo("TIPO_DESCUENTO"));
    TipoImpuesto = Entero(q.Campo("TIPO_IMPUESTO"));
    Notas = calc::Texto(q.Campo("NOTAS"));
    if (modo_ == 2) {
      cargado_ = {SOperario, Fecha.isValid() ? Fecha.toString("dd/MM/yyyy") : QStringLiteral("  /  /    "),
                  Texto2(Horas), Texto2(Precio), Texto2(Importe),
                  QString::number(TipoDescuento), QString::number(TipoImpuesto), Notas};
      editor_.Edicion().AnotarLinea(TipoEdicionMantto().lineas[1], linea_, calc::TAccionLinea::Modificar, true);
    }
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), errores[std::clamp(modo_, 1, 3) - 1]);
  }
}

void TLineaManoObra::SalirHorasPrecio() {
  if (Horas > 0 && Precio > 0) Importe = Horas * Precio;
}

void TLineaManoObra::ElegirOperario(int persona) {
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbPersona from Conductores", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(persona);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  Operario = persona;
  SOperario = calc::Texto(q.Campo("CONDUCTOR")).left(40);
  const double precio = Numero(q.Campo("PRECIO_HORA"));
  Precio = precio > 0 ? precio : 0;
  if (precio > 0) Importe = Horas * precio;
  if (modo_ == 2) operario_cambiado_ = true;
}

void TLineaManoObra::QuitarOperario() {
  Operario = 0;
  SOperario.clear();
  Precio = 0;
  Importe = 0;
}

bool TLineaManoObra::AceptarHabilitado() const {
  switch (modo_) {
    case 1: return Fecha.isValid() && Importes().Importe > 0;
    case 2: {
      const std::array<QString, 8> ahora = {SOperario, Fecha.isValid() ? Fecha.toString("dd/MM/yyyy") : QStringLiteral("  /  /    "),
                                            Texto2(Horas), Texto2(Precio), Texto2(Importe),
                                            QString::number(TipoDescuento), QString::number(TipoImpuesto), Notas};
      return ahora != cargado_ || operario_cambiado_;
    }
    default: return true;
  }
}

bool TLineaManoObra::Aceptar() {
  return AceptarLineaMantto(ctx_, editor_, 1, modo_, linea_, [this](calc::TTabla& t) {
    const app::shell::TLineMoney m = Importes();
    t.Campo("S_MATRICULA").SetAsString(calc::Ansi(editor_.Vehiculo().Matricula.left(12)));
    if (Fecha.isValid()) {
      t.Campo("FECHA").SetAsFloat(calc::DiaMotor(Fecha));
    } else {
      t.Campo("FECHA").Clear();
    }
    t.Campo("OPERARIO").SetAsInteger(Operario);
    t.Campo("S_OPERARIO").SetAsString(calc::Ansi(SOperario));
    t.Campo("HORAS_TRABAJO").SetAsFloat(Horas);
    t.Campo("PRECIO_HORA").SetAsFloat(Precio);
    t.Campo("IMPORTE").SetAsFloat(app::shell::Real(m.Importe));
    t.Campo("TIPO_DESCUENTO").SetAsInteger(TipoDescuento);
    t.Campo("DESCUENTO").SetAsFloat(app::shell::Real(m.Descuento));
    t.Campo("BASE_IMPONIBLE").SetAsFloat(app::shell::Real(m.BaseImponible));
    t.Campo("TIPO_IMPUESTO").SetAsInteger(TipoImpuesto);
    t.Campo("IMPUESTOS").SetAsFloat(app::shell::Real(m.Impuestos));
    t.Campo("TOTAL").SetAsFloat(app::shell::Real(m.Total));
    t.Campo("NOTAS").SetAsString(calc::Ansi(Notas));
  });
}

bool TLineaManoObra::Continuar() {
  if (modo_ != 1 || !Aceptar()) return false;
  Operario = 0;
  SOperario.clear();
  Horas = Precio = Importe = 0;
  TipoDescuento = 0;
  Notas.clear();
  linea_ = 0;
  Mostrar();
  return true;
}

}  // namespace mantto
