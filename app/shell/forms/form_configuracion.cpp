/*
 * Builds the configuration dialog from the parameter list itself instead of a fixed layout.
 * RecorrerParametros hands over each column with a typed pointer to its value; the constructor
 * makes an editor to suit the type and files it under a tab, and Valores walks the same list again
 * to read the editors back into a copy of the starting configuration. EditarConfiguracion drives
 * it: it reads the taxes, shows the dialog, saves, reloads the program's state and then tells the
 * lists what changed.
 */
#include "app/shell/forms/form_configuracion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

#include "app/shell/campos_config.h"
#include "app/shell/cargar_configuracion.h"
#include "app/shell/programa.h"
#include "common/excepciones.h"

namespace app::shell::forms {
namespace {

// The tab a parameter is shown on, by its column.
QString GrupoDe(std::string_view campo) {
  // The tests run in order and the first match wins: HORAS_EQUIPOS goes to "Avisos" by its prefix,
  // TIPO_IMPUESTOS to the stock tab because it contains IMPUESTOS, and TIPO_MANTTO, matching
  // nothing, to "General". Each result must be spelled exactly like a tab made in the constructor,
  // which looks up the tab's layout by this text.
  const QString c = QString::fromUtf8(campo.data(), static_cast<int>(campo.size()));
  if (c.startsWith("DIAS") || c.startsWith("KM") || c.startsWith("HORAS")) return "Avisos";
  if (c.contains("COMBUS") || c.contains("REPU") || c.contains("STOCK") || c.contains("CANTIDAD") ||
      c.contains("IMPUESTOS"))
    return "Almacén y Combustible";
  if (c.contains("FOTO") || c.contains("LOGO") || c == "TITULAR" || c == "USUARIO") return "Informes";
  return "General";
}

// The caption of a parameter; its column name for one not listed here.
QString TituloDe(std::string_view campo) {
  // The keys are views of string literals, which live as long as the program, so the static map
  // can hold them without copies.
  static const std::map<std::string_view, const char*> kTitulos = {
      {"ALMACEN_REPU", "Almacén de repuestos en uso"},
      {"FAMILIA_REPU", "Familias de repuestos"},
      {"ORDEN_STOCK", "Orden del stock"},
      {"F_CANTIDAD", "Depósito de combustible en litros"},
      {"DEP_COMBUS", "Mínimo del depósito (litros)"},
      {"MONEDA_STOCK_COMBUS", "Mínimo del depósito (importe)"},
      {"VALES_COMBUS", "Vales de combustible"},
      {"COMBUS_COND", "Combustible por conductor"},
      {"KMANTELACION", "Kilómetros de antelación"},
      {"DIASANTELACION", "Días de antelación"},
      {"HORAS_ANTELACION", "Horas de antelación"},
      {"HORAS_EQUIPOS", "Horas de antelación de equipos"},
      {"DIAS_MANTTO_EQUI", "Días de antelación del mantenimiento de equipos"},
      {"TIPO_MANTTO", "Tipo de mantenimiento"},
      {"DIAS_ITV", "Días de antelación de la I.T.V."},
      {"DIAS_SEG", "Días de antelación de los controles"},
      {"DIAS_EQUIPOS", "Días de antelación de los controles de equipos"},
      {"DIAS_EPI", "Días de antelación de los E.P.I."},
      {"DIAS_PER_CON", "Días de antelación del permiso de conducir"},
      {"DIAS_TAR_CON", "Días de antelación de la tarjeta de conductor"},
      {"DIAS_DES_TAR", "Días para la descarga de la tarjeta"},
      {"DIAS_PUNTOS_CON", "Días de antelación de los puntos del permiso"},
      {"DIAS_CAP", "Días de antelación del C.A.P."},
      {"DIAS_ADR", "Días de antelación del A.D.R."},
      {"DIAS_CONTRATO_PER", "Días de antelación del fin de contrato"},
      {"DIASBACKUP", "Días entre copias de seguridad"},
      {"EMPRE_ACTIVA", "Empresas de vehículos en uso"},
      {"EMPRE_EQUI_ACTIVA", "Empresas de equipos en uso"},
      {"EMPRE_CONDU_ACTIVA", "Empresas de personal en uso"},
      {"W_FOTO_CONDUC", "Ancho de la foto del personal"},
      {"H_FOTO_CONDUC", "Alto de la foto del personal"},
      {"W_FOTO_VEHI", "Ancho de la foto del vehículo"},
      {"H_FOTO_VEHI", "Alto de la foto del vehículo"},
      {"W_FOTO_ACCI", "Ancho de la foto del accidente"},
      {"H_FOTO_ACCI", "Alto de la foto del accidente"},
      {"LOGO_ACTIVADO", "Imprimir el logotipo"},
      {"W_FOTO_INFOR", "Ancho del logotipo en informes"},
      {"H_FOTO_INFOR", "Alto del logotipo en informes"},
      {"TITULAR", "Titular"},
      {"USUARIO", "Usuario"},
      {"F_IMPUESTOS", "Impuesto por defecto en E.P.I."},
      {"IMPUESTOS", "Impuesto por defecto"},
      {"TIPO_IMPUESTOS", "Tipo de impuesto"},
      {"ITINERARIO_RUTA", "Itinerario de la ruta"},
      {"INTER_TIPO_VEHI", "Intervalos por tipo de vehículo"},
      {"BAJA_TOTAL", "Baja total"},
      {"BAJA_CONDUCTOR", "Baja de conductores"},
      {"BAJA_EQUI", "Baja de equipos"},
      {"CLAVE_ACTIVA", "Clave activa"},
      {"CARPETA_DOC", "Carpeta de documentos"}};
  const auto it = kTitulos.find(campo);
  return it != kTitulos.end() ? QString::fromUtf8(it->second)
                              : QString::fromUtf8(campo.data(), static_cast<int>(campo.size()));
}

// Spin boxes show numbers the Spanish way ("1.000", "0,00").
void FormatoEspanol(QAbstractSpinBox* caja) {
  caja->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
  caja->setGroupSeparatorShown(true);
}

// Columns the dialog does not offer: the ladder's level and the window
// layout kept by the main window.
bool Oculto(std::string_view campo) {
  return campo == "ACTU_TABLAS" || campo == "PNL_MATRI_W" || campo == "PNL_CONTROLES_W" || campo == "FORMPRINMAXI";
}

// A code shown by its text: the choices, and the current code kept as its
// number when no choice names it.
QComboBox* ComboOpciones(const std::vector<TOpcionConfig>& opciones, int actual) {
  auto* combo = new QComboBox;
  for (const TOpcionConfig& o : opciones) combo->addItem(o.texto, o.codigo);
  // Without this entry findData would give -1, nothing would be selected and Valores would read
  // the code as 0. With choices 1 and 2 and a current code of 7, a third entry "7" is added and
  // selected; a current code of 0 gets a blank entry instead.
  if (combo->findData(actual) < 0) combo->addItem(actual == 0 ? QString() : QString::number(actual), actual);
  combo->setCurrentIndex(combo->findData(actual));
  return combo;
}

}  // namespace

// Ties a column name to its control. The control belongs to its Qt parent, so this record does not
// delete it.
struct TFormConfiguracion::TEditor {
  std::string campo;
  QWidget* control = nullptr;
};

TFormConfiguracion::TFormConfiguracion(const TConfig& config, std::vector<TOpcionConfig> impuestos, QWidget* owner)
    : tFormBase(owner), base_(config), impuestos_(std::move(impuestos)) {
  setObjectName("FormConfiguracion");
  setWindowTitle("Configuración");
  auto* pestanas = new QTabWidget(this);
  // The layout of each tab by its caption, which is how GrupoDe's result finds its place.
  std::map<QString, QFormLayout*> grupos;
  for (const char* g : {"Avisos", "Almacén y Combustible", "Informes", "General"}) {
    auto* hoja = new QWidget;
    grupos[g] = new QFormLayout(hoja);
    pestanas->addTab(hoja, g);
  }
  // The walk hands out writable pointers, so it runs on a copy. They point into this local and end
  // with the constructor; the editors take values from them, not the pointers themselves.
  TConfig copia = config;
  RecorrerParametros(copia, [&](std::string_view campo, TRefParametro ref) {
    if (Oculto(campo)) return;
    auto editor = std::make_shared<TEditor>();
    editor->campo = std::string(campo);
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, bool>) {
            auto* c = new QCheckBox;
            c->setChecked(*p);
            editor->control = c;
          } else if constexpr (std::is_same_v<T, int>) {
            // These two whole numbers are codes, so they get a combo instead of a spin box. The
            // return leaves just this inner visitor; the naming and the row below still follow.
            // The taxes must come from the member `impuestos_`, as the constructor's parameter has
            // been moved from.
            if (campo == "TIPO_MANTTO" || campo == "IMPUESTOS") {
              editor->control = ComboOpciones(campo == "IMPUESTOS" ? impuestos_ : OpcionesTipoMantto(), *p);
              return;
            }
            auto* c = new QSpinBox;
            c->setRange(-1000000, 1000000);
            FormatoEspanol(c);
            c->setValue(*p);
            editor->control = c;
          } else if constexpr (std::is_same_v<T, double>) {
            auto* c = new QDoubleSpinBox;
            c->setRange(-1e9, 1e9);
            c->setDecimals(2);
            FormatoEspanol(c);
            c->setValue(*p);
            c->setReadOnly(campo == "TIPO_IMPUESTOS");  // the chosen tax's rate
            editor->control = c;
          } else {
            editor->control = new QLineEdit(*p);
          }
        },
        ref);
    // The column name doubles as the object name, by which the tax editors are found below.
    editor->control->setObjectName(QString::fromStdString(editor->campo));
    grupos[GrupoDe(campo)]->addRow(TituloDe(campo) + ":", editor->control);
    editores_.push_back(editor);
  });
  auto* impuesto = findChild<QComboBox*>("IMPUESTOS");
  auto* tasa = findChild<QDoubleSpinBox*>("TIPO_IMPUESTOS");
  // Connected after the combo has its selection, so opening the dialog leaves the stored rate on
  // show; a later choice replaces it. The rate box is read-only to the user, but setValue still
  // works on it. A code with no matching tax leaves the rate alone.
  if (impuesto != nullptr && tasa != nullptr) {
    connect(impuesto, &QComboBox::currentIndexChanged, tasa, [this, impuesto, tasa] {
      for (const TOpcionConfig& o : impuestos_)
        if (o.codigo == impuesto->currentData().toInt()) tasa->setValue(o.tasa);
    });
  }
  auto* botones = new QDialogButtonBox(this);
  botones->addButton("Aceptar", QDialogButtonBox::AcceptRole);
  botones->addButton("Cancelar", QDialogButtonBox::RejectRole);
  connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(pestanas);
  capa->addWidget(botones);
}

TConfig TFormConfiguracion::Valores() const {
  // Starts from the configuration the dialog was opened with, so the columns hidden by Oculto keep
  // their values.
  TConfig valores = base_;
  RecorrerParametros(valores, [&](std::string_view campo, TRefParametro ref) {
    // Editors are matched by column name, not by position; a column without one is passed over.
    for (const auto& e : editores_) {
      if (e->campo != campo) continue;
      std::visit(
          [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // The static casts rely on the constructor having made exactly this control for the
            // type, so a new kind of editor must be added in both places.
            if constexpr (std::is_same_v<T, bool>) *p = static_cast<QCheckBox*>(e->control)->isChecked();
            else if constexpr (std::is_same_v<T, int>) {
              // A whole number may be in a combo or a spin box; the cast gives null for the spin
              // box.
              auto* combo = qobject_cast<QComboBox*>(e->control);
              *p = combo != nullptr ? combo->currentData().toInt() : static_cast<QSpinBox*>(e->control)->value();
            }
            else if constexpr (std::is_same_v<T, double>) *p = static_cast<QDoubleSpinBox*>(e->control)->value();
            else *p = static_cast<QLineEdit*>(e->control)->text();
          },
          ref);
    }
  });
  // The default tax's rate follows the tax chosen.
  for (const TOpcionConfig& o : impuestos_)
    if (o.codigo == valores.Impuestos) valores.Tipo_Impuestos = o.tasa;
  return valores;
}

// True means saved and reloaded. A cancel, or an exception while saving or reloading, returns
// false and leaves DialogoAceptado false.
bool EditarConfiguracion(TPrograma& programa) {
  std::vector<TOpcionConfig> impuestos;
  try {
    // A failure here is reported but does not stop the dialog: with an empty list the tax combo
    // offers the current code alone, and the rate stays as shown.
    impuestos = OpcionesImpuestos(programa.Bases);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), "Error al leer los impuestos.");
  }
  TFormConfiguracion dialogo(programa.Estado.Config, std::move(impuestos));
  programa.Estado.DialogoAceptado = false;
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  // Copied before CargarConfiguracion refreshes the state, because the lists are given both the
  // old and the new configuration.
  const TConfig antes = programa.Estado.Config;
  try {
    GuardarConfiguracion(programa.Bases, dialogo.Valores());
    CargarConfiguracion(programa.Bases, programa.Estado);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), "Error al guardar la configuración.");
    return false;
  }
  programa.Estado.DialogoAceptado = true;
  // The lists service may be absent; the change is then saved without telling anyone.
  if (IServiciosListas* listas = programa.Servicios.Listas.get())
    listas->ConfiguracionCambiada(antes, programa.Estado.Config);
  return true;
}

}  // namespace app::shell::forms
