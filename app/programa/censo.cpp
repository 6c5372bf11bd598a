#include "app/programa/censo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QImage>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QDialog>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>

#include "app/shell/forms/form_principal.h"
#include "app/shell/modulos_principal.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/fields.h"
#include "platform/grid/db_grid.h"
#include "platform/report/prepared_report.h"
#include "platform/report/preview_window.h"
#include "schema/schema.h"
#include "platform/tab_pages.h"

namespace app::shell::programa {

namespace {

constexpr int kAnchoPantalla = 1366;
constexpr int kAltoPantalla = 768;
constexpr int kFilasMostradas = 3;  // first rows written per grid
constexpr int kFilasRevisadas = 50;  // rows checked for empty cells

QString SinAmpersand(QString texto) { return texto.remove('&'); }

// One line per window: line breaks shown as \n.
QString EnUnaLinea(QString texto) { return texto.replace('\n', QStringLiteral("\\n")); }

// The names of the schema's fields written in capitals (KMANTELACION).
const QSet<QString>& CamposEnMayusculas() {
  static const QSet<QString> campos = [] {
    QSet<QString> nombres;
    for (const schema::TTableDef& tabla : schema::AllTables())
      for (const schema::TFieldDef& campo : tabla.fields) {
        const QString nombre = QString::fromStdString(campo.name);
        if (nombre == nombre.toUpper()) nombres << nombre;
      }
    return nombres;
  }();
  return campos;
}

// A field's name where a caption belongs: FIELD_NAME (capitals with an
// underscore), a schema field's name in its capitals, or an identifier in
// joined words (HorasMob, BaseImpoMob).
bool PareceNombreCampo(const QString& texto) {
  static const QRegularExpression mayusculas(QStringLiteral("^[A-Z][A-Z0-9]*_[A-Z0-9_]+:?$"));
  static const QRegularExpression unidas(QStringLiteral("^[A-Z][a-z]+(?:[A-Z][a-z0-9]*)+:?$"));
  QString t = texto.trimmed();
  if (mayusculas.match(t).hasMatch() || unidas.match(t).hasMatch()) return true;
  if (t.endsWith(':')) t.chop(1);
  // Short ones are the acronyms a caption uses too (NIF, IVA).
  return t.size() > 4 && CamposEnMayusculas().contains(t);
}

// A decimal number written with a point ("0.00", "18.4"): never the Spanish
// form, where the point groups thousands in threes.
bool NumeroConPuntoDecimal(const QString& texto) {
  static const QRegularExpression punto(QStringLiteral("^-?\\d+\\.(?:\\d{1,2}|\\d{4,})(?: ?€| ?%)?$"));
  return punto.match(texto.trimmed()).hasMatch();
}

// The Spanish display form of a number field: thousands grouped by points
// from 1.000 up, decimals after a comma, a currency sign or percent allowed.
bool FormaEspanola(const QString& texto) {
  static const QRegularExpression forma(
      QStringLiteral("^-?(?:\\d{1,3}(?:\\.\\d{3})*|\\d{1,3})(?:,\\d+)?(?: ?€| ?%)?$"));
  const QString t = texto.trimmed();
  return t.isEmpty() || forma.match(t).hasMatch();
}

bool CampoNumerico(const engine::TField* campo) {
  if (campo == nullptr) return false;
  switch (campo->DataType()) {
    case engine::TFieldType::ftFloat:
    case engine::TFieldType::ftCurrency:
    case engine::TFieldType::ftBCD:
      return true;
    default:
      return false;
  }
}

// A button text left in the toolkit's English where the program speaks
// Spanish ("Cancel" for "Cancelar").
bool TextoEnIngles(const QString& texto) {
  static const QSet<QString> ingles = {"OK", "Cancel", "Yes", "Apply", "Close", "Help", "Save", "Open",
                                       "Abort", "Retry", "Ignore", "Discard", "Reset", "Yes to All",
                                       "No to All", "Save All", "Restore Defaults", "Print", "Browse..."};
  return ingles.contains(texto.trimmed());
}

// An action that works on the row the list shows (to edit or delete it).
bool AccionDeFila(const QString& nombre) {
  static const QRegularExpression fila(
      QStringLiteral("^(?:Accion|Btn)(?:Editar?|Modifica|Elimina|Borra|Baja)(?!r?Filtro)"));
  return fila.match(nombre).hasMatch();
}

// A check box or radio button's caption: its own text or a label naming it
// as its buddy.
bool TieneTitulo(const QAbstractButton& b, const QWidget& zona) {
  if (!b.text().trimmed().isEmpty() || !b.accessibleName().isEmpty()) return true;
  for (const QLabel* l : zona.findChildren<QLabel*>())
    if (l->buddy() == &b && l->isVisible() && !l->text().isEmpty()) return true;
  return false;
}

// The lists `zona` shows (a table view with its model).
std::vector<QTableView*> ListasVisibles(QWidget& zona) {
  std::vector<QTableView*> listas;
  for (QTableView* t : zona.findChildren<QTableView*>())
    if (t->isVisible() && t->model() != nullptr) listas.push_back(t);
  return listas;
}

QString NombreControl(const QWidget& w) {
  return w.objectName().isEmpty() ? QString(w.metaObject()->className()) : w.objectName();
}

QString NombreLista(const QTableView& t) {
  return t.objectName().isEmpty() ? QString(t.metaObject()->className()) : t.objectName();
}

// The facts and checks of one window (RevisarVentana).
class TRevisor {
 public:
  explicit TRevisor(const QString& id) : id_(id) {}
  TRevisionVentana Resultado(QWidget& ventana, QWidget& zona) {
    Revisar(ventana, zona);
    if (auto* vista = qobject_cast<platform::report::PreviewWindow*>(&ventana)) {
      for (const QString& texto : TextosDesbordados(vista->Prepared())) Fallo("informe-desborda", texto);
      for (const QString& dudoso : TextosInformeDudosos(vista->Prepared())) r_.Fallos << id_ + '\t' + dudoso;
    }
    return r_;
  }

 private:
  void Revisar(QWidget& ventana, QWidget& zona) {
    QStringList& hechos = r_.Hechos;
    hechos << "objeto " + ventana.objectName() << "titulo " + ventana.windowTitle()
           << QStringLiteral("%1x%2").arg(ventana.width()).arg(ventana.height())
           << QStringLiteral("min %1x%2").arg(ventana.minimumWidth()).arg(ventana.minimumHeight());
    if (ventana.width() > kAnchoPantalla || ventana.height() > kAltoPantalla)
      Fallo("tamano", QStringLiteral("%1x%2").arg(ventana.width()).arg(ventana.height()));
    if (ventana.minimumWidth() > kAnchoPantalla || ventana.minimumHeight() > kAltoPantalla)
      Fallo("minimo", QStringLiteral("%1x%2").arg(ventana.minimumWidth()).arg(ventana.minimumHeight()));
    if (PareceNombreCampo(ventana.windowTitle())) Fallo("nombre-campo", "titulo " + ventana.windowTitle());

    for (QLabel* l : zona.findChildren<QLabel*>()) {
      if (!l->isVisible() || l->text().isEmpty() || l->textFormat() == Qt::RichText) continue;
      const QString texto = SinAmpersand(l->text());
      const bool recortada = !l->wordWrap() && !texto.contains('\n') &&
                             l->fontMetrics().horizontalAdvance(texto) > l->contentsRect().width() + 1;
      hechos << "etiqueta \"" + texto + "\"" + (recortada ? "!" : "");
      Texto("etiqueta", texto, recortada);
    }
    for (QAbstractButton* b : zona.findChildren<QAbstractButton*>()) {
      const bool marca = qobject_cast<QCheckBox*>(b) != nullptr || qobject_cast<QRadioButton*>(b) != nullptr;
      if (marca && b->isVisible() && !TieneTitulo(*b, zona))
        Fallo("sin-titulo", QStringLiteral("%1 %2").arg(b->metaObject()->className(), b->objectName()));
      if (!b->isVisible() || b->text().isEmpty() || qobject_cast<QTabBar*>(b->parentWidget()) != nullptr) continue;
      const QString texto = SinAmpersand(b->text());
      const bool recortado = b->sizeHint().width() > b->width() + 1 &&
                             b->fontMetrics().horizontalAdvance(texto) + 8 > b->width();
      hechos << "boton \"" + texto + "\"" + (recortado ? "!" : "");
      Texto("boton", texto, recortado);
      if (TextoEnIngles(texto)) Fallo("ingles", "boton \"" + texto + "\"");
    }
    for (QComboBox* c : zona.findChildren<QComboBox*>()) {
      if (!c->isVisible() || c->currentText().isEmpty()) continue;
      QStyleOptionComboBox opcion;
      opcion.initFrom(c);
      opcion.editable = c->isEditable();
      const int ancho =
          c->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, c).width();
      if (c->fontMetrics().horizontalAdvance(c->currentText()) > ancho + 1)
        Fallo("recortado", "combo " + c->objectName() + " \"" + c->currentText() + "\"");
    }
    for (QLineEdit* e : zona.findChildren<QLineEdit*>()) {
      if (!e->isVisible()) continue;
      // A number edit shows the Spanish form too (215.500, not 215500).
      if (NumeroConPuntoDecimal(e->text()) || (common::EsEditNumero(e) && !FormaEspanola(e->text())))
        Fallo("numero", "campo " + e->objectName() + " \"" + e->text() + "\"");
    }
    for (QTableView* t : zona.findChildren<QTableView*>()) {
      if (!t->isVisible() || t->model() == nullptr) continue;
      Tabla(*t);
    }
    // A window is described as it opens: a bar already full says the work
    // is done before it started.
    for (QProgressBar* b : zona.findChildren<QProgressBar*>()) {
      if (b->isVisible() && b->maximum() > b->minimum() && b->value() >= b->maximum())
        Fallo("progreso-lleno", QStringLiteral("%1 %2 de %3").arg(NombreControl(*b)).arg(b->value()).arg(b->maximum()));
    }
    AccionesSobreListasVacias(zona);
  }

  // A window whose lists are all empty leaves no row to edit or delete:
  // its actions on a row are disabled.
  void AccionesSobreListasVacias(QWidget& zona) {
    std::vector<common::tFormBase*> ventanas;
    for (common::tFormBase* v : zona.findChildren<common::tFormBase*>()) ventanas.push_back(v);
    if (auto* propia = qobject_cast<common::tFormBase*>(&zona)) ventanas.push_back(propia);
    for (common::tFormBase* v : ventanas) {
      if (!v->isVisible()) continue;
      bool con_lista = false;
      bool vacias = true;
      for (QTableView* t : v->findChildren<QTableView*>()) {
        if (!t->isVisible() || t->model() == nullptr) continue;
        con_lista = true;
        vacias = vacias && t->model()->rowCount() == 0;
      }
      if (!con_lista || !vacias) continue;
      for (const QString& nombre : v->Acciones().Names())
        if (AccionDeFila(nombre) && v->Acciones().IsEnabled(nombre) && v->Acciones().IsVisible(nombre))
          Fallo("accion-sin-filas", nombre);
    }
  }

  void Texto(const char* tipo, const QString& texto, bool recortado) {
    if (recortado) Fallo("recortado", QStringLiteral("%1 \"%2\"").arg(tipo, texto));
    if (PareceNombreCampo(texto)) Fallo("nombre-campo", QStringLiteral("%1 \"%2\"").arg(tipo, texto));
    if (NumeroConPuntoDecimal(texto)) Fallo("numero", QStringLiteral("%1 \"%2\"").arg(tipo, texto));
  }

  void Tabla(QTableView& t) {
    QStringList& hechos = r_.Hechos;
    QAbstractItemModel& m = *t.model();
    auto* grid = qobject_cast<platform::grid::TDBGrid*>(&t);
    const platform::grid::TDataSetTableModel* modelo = grid != nullptr ? grid->DataModel() : nullptr;
    const QString nombre = NombreLista(t);
    QHeaderView& cabecera = *t.horizontalHeader();
    std::vector<int> columnas;
    for (int c = 0; c < m.columnCount(); ++c) {
      if (t.isColumnHidden(c) || cabecera.sectionSize(c) == 0) continue;
      columnas.push_back(c);
      const QString titulo = m.headerData(c, Qt::Horizontal).toString();
      if (titulo.isEmpty()) continue;
      // A title drawn in its own font (bold titles) is measured in it, and
      // bold where the header highlights a selection it meets (a selected
      // row makes every title bold).
      const QVariant fuente = m.headerData(c, Qt::Horizontal, Qt::FontRole);
      QFont letra = fuente.canConvert<QFont>() ? fuente.value<QFont>() : cabecera.font();
      if (cabecera.highlightSections() && t.selectionModel() != nullptr &&
          t.selectionModel()->columnIntersectsSelection(c, t.rootIndex()))
        letra.setBold(true);
      const QFontMetrics medida(letra);
      const bool recortado = cabecera.isVisible() && medida.horizontalAdvance(titulo) + 4 > cabecera.sectionSize(c);
      hechos << "columna \"" + titulo + "\"" + (recortado ? "!" : "");
      Texto("columna", titulo, recortado);
      const engine::TField* campo = modelo != nullptr ? modelo->ColumnField(c) : nullptr;
      if (campo != nullptr && titulo.compare(QString::fromStdString(campo->FieldName()), Qt::CaseSensitive) == 0 &&
          titulo.toUpper() == titulo && !PareceNombreCampo(titulo))
        Fallo("nombre-campo", "columna \"" + titulo + "\"");
    }
    const int filas = m.rowCount();
    std::int64_t registros = -1;
    engine::TDataSet* datos = modelo != nullptr ? modelo->DataSet() : nullptr;
    if (datos != nullptr && datos->Active()) registros = datos->RecordCount();
    QStringList primeras;
    QSet<int> cortadas;
    for (int r = 0; r < filas && r < kFilasRevisadas; ++r) {
      QStringList celdas;
      bool vacia = true;
      for (int c : columnas) {
        const QString celda = m.data(m.index(r, c)).toString();
        if (!celda.trimmed().isEmpty()) vacia = false;
        celdas << celda;
        if (!cortadas.contains(c) && CeldaRecortada(t, m.index(r, c), celda)) {
          cortadas << c;
          Fallo("recortado", QStringLiteral("%1 celda \"%2\" bajo \"%3\"")
                                 .arg(nombre, celda, m.headerData(c, Qt::Horizontal).toString()));
        }
        const engine::TField* campo = modelo != nullptr ? modelo->ColumnField(c) : nullptr;
        if (CampoNumerico(campo) && !FormaEspanola(celda))
          Fallo("numero", QStringLiteral("%1 fila %2 \"%3\"").arg(nombre).arg(r + 1).arg(celda));
      }
      if (vacia && !columnas.empty()) Fallo("fila-vacia", QStringLiteral("%1 fila %2").arg(nombre).arg(r + 1));
      if (r < kFilasMostradas) primeras << celdas.join(';');
    }
    if (registros > filas) Fallo("filas", QStringLiteral("%1 muestra %2 de %3").arg(nombre).arg(filas).arg(registros));
    if (registros == 0 && FiltroOcultaTodo(*datos))
      Fallo("filtro-oculta", QStringLiteral("%1 \"%2\"").arg(nombre, QString::fromStdString(datos->Filter())));
    hechos << QStringLiteral("grid %1 %2/%3 \"%4\"").arg(nombre).arg(filas).arg(registros).arg(primeras.join("\" \""));
  }

  // A cell's text wider than its column (cut, or wrapped onto a line the
  // row does not show).
  static bool CeldaRecortada(const QTableView& t, const QModelIndex& indice, const QString& texto) {
    if (texto.isEmpty() || texto.contains('\n')) return false;
    const QVariant fuente = indice.data(Qt::FontRole);
    const QFontMetrics medida = fuente.canConvert<QFont>() ? QFontMetrics(fuente.value<QFont>()) : t.fontMetrics();
    // The text's room: the cell less the style's focus frame margin and a
    // pixel on each side.
    const int margen = 2 * (t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1);
    return medida.horizontalAdvance(texto) + margen > t.columnWidth(indice.column());
  }

  // An empty list whose filter hides rows the table holds.
  static bool FiltroOcultaTodo(engine::TDataSet& datos) {
    if (!datos.Filtered() || datos.Filter().empty()) return false;
    std::int64_t sin_filtro = 0;
    datos.DisableControls();
    common::EjecutarProtegido([&] {
      datos.SetFiltered(false);
      sin_filtro = datos.RecordCount();
      datos.SetFiltered(true);
      return true;
    });
    datos.EnableControls();
    return sin_filtro > 0;
  }

  void Fallo(const char* prueba, const QString& detalle) { r_.Fallos << id_ + '\t' + prueba + '\t' + detalle; }

  QString id_;
  TRevisionVentana r_;
};

class TCenso {
 public:
  TCenso(forms::TFormPrincipal& principal, const QString& carpeta, std::function<engine::TRemoteTraffic()> trafico)
      : principal_(principal),
        carpeta_(carpeta),
        trafico_(std::move(trafico)),
        respuestas_([this](const common::TDialogoMostrado& d) {
          // The last button: No, Cancelar, or the only Aceptar.
          dialogos_ << d.titulo + ": " + d.texto;
          return static_cast<int>(d.botones.size()) - 1;
        }),
        modales_([this](common::tFormBase& ventana) { return Modal(ventana); }) {
    // A report's preview is pictured as a window and closed, as a user
    // who looked at it would.
    vista_anterior_ = common::EstablecerEjecucionVistaPrevia([this](platform::report::PreviewWindow& vista) {
      ++abiertas_;
      const QString id = accion_.isEmpty() ? QStringLiteral("vista-previa") : accion_;
      // Shown maximised, as the program shows it: a 1366x768 screen's size
      // (the census's own screen is not that one).
      vista.setWindowState(vista.windowState() & ~Qt::WindowMaximized);
      vista.resize(kAnchoPantalla, kAltoPantalla - 40);
      vista.show();
      Asentar();
      Censar(vista, vista, id, {});
      vista.hide();
    });
    // A pop-up menu a button opens, or a dialog of the toolkit's own (a file
    // or print chooser), would wait for a user: closed as one who looked.
    cerrar_esperas_.setInterval(200);
    QObject::connect(&cerrar_esperas_, &QTimer::timeout, [] {
      if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
      auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialogo != nullptr && dynamic_cast<common::tFormBase*>(dialogo) == nullptr) dialogo->reject();
    });
    cerrar_esperas_.start();
  }
  ~TCenso() { common::EstablecerEjecucionVistaPrevia(std::move(vista_anterior_)); }
  TCenso(const TCenso&) = delete;
  TCenso& operator=(const TCenso&) = delete;

  bool Ejecutar() {
    if (!QDir().mkpath(carpeta_)) return false;
    QFile censo(QDir(carpeta_).filePath("censo.txt"));
    QFile fallos(QDir(carpeta_).filePath("fallos.txt"));
    if (!censo.open(QIODevice::WriteOnly | QIODevice::Text) || !fallos.open(QIODevice::WriteOnly | QIODevice::Text))
      return false;
    QFile medidas(QDir(carpeta_).filePath("medidas.txt"));
    if (!medidas.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    censo_.setDevice(&censo);
    fallos_.setDevice(&fallos);
    medidas_.setDevice(&medidas);
    Medir();
    Acciones(principal_.Acciones(), "accion:", nullptr);
    for (const TPaginaModulo& p : PaginasModulos()) {
      if (!principal_.PcPrincipal->IsPageVisible(p.Pagina)) continue;
      const QString id = QStringLiteral("pagina:") + p.Pagina;
      Medir();
      principal_.MostrarModulo(p.Codigo);
      Asentar();
      QWidget* hoja = principal_.PcPrincipal->Page(p.Pagina);
      if (hoja == nullptr) continue;
      ElegirDuenoConFilas(*hoja);
      Censar(principal_, *hoja, id, {});
      // The page's own buttons, each from the page as first shown.
      const auto volver = [&] {
        principal_.MostrarModulo(p.Codigo);
        Asentar();
      };
      subpaginas_.clear();
      QSet<common::tFormBase*> ventanas_vistas;
      for (common::tFormBase* ventana : hoja->findChildren<common::tFormBase*>()) {
        ventanas_vistas << ventana;
        Acciones(ventana->Acciones(), id + ":", volver, ventana);
      }
      const std::vector<TAccionCenso> subpaginas = std::move(subpaginas_);
      subpaginas_.clear();
      BotonesDePagina(*hoja, id + ":", volver);
      // Then the buttons of each sub-page the page's actions show, each
      // clicked from that sub-page (a button clicked once is not again).
      for (const TAccionCenso& subpagina : subpaginas) {
        const auto volver_subpagina = [&] {
          volver();
          common::EjecutarProtegido([&] {
            subpagina.ejecutar();
            return true;
          });
          Asentar();
        };
        volver_subpagina();
        // A sub-page's own window (made when first shown) runs its actions
        // (its toolbar's tool buttons) from that sub-page.
        for (common::tFormBase* ventana : hoja->findChildren<common::tFormBase*>()) {
          if (ventanas_vistas.contains(ventana) || !ventana->isVisible()) continue;
          ventanas_vistas << ventana;
          Acciones(ventana->Acciones(), id + ":" + subpagina.nombre + ":", volver_subpagina, ventana);
        }
        BotonesDePagina(*hoja, id + ":" + subpagina.nombre + ":", volver_subpagina);
      }
      PestanasDePagina(*hoja, id, volver);
      pulsados_.clear();
      lanzadas_.clear();
    }
    censo_.flush();
    fallos_.flush();
    return censo.error() == QFile::NoError && fallos.error() == QFile::NoError;
  }

 private:
  // The widgets the active page shows: a sub-page shown in it changes them.
  QSet<QWidget*> VistoEnPagina() const {
    QSet<QWidget*> vistos;
    if (QWidget* hoja = principal_.PcPrincipal->Page(principal_.PcPrincipal->ActivePageName()))
      for (QWidget* w : hoja->findChildren<QWidget*>())
        if (w->isVisible()) vistos << w;
    return vistos;
  }

  static void Asentar() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }


  // A visible top-level window not among `antes` (menus aside).
  static bool VentanaNueva(const QSet<QWidget*>& antes) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !antes.contains(w) && qobject_cast<QMenu*>(w) == nullptr) return true;
    return false;
  }

  // The owners (vehicles, machines) a list shows and the one shown: a
  // dataset's grid moves its dataset, a module's own list its current row.
  class TDuenos {
   public:
    static constexpr int kProbados = 40;  // owners tried, at most
    // `tras_mover` runs after each move (a page of the main window shown
    // again on the panel's vehicle, as a user who picks it and comes back).
    explicit TDuenos(QTableView* lista, std::function<void()> tras_mover = {})
        : lista_(lista), tras_mover_(std::move(tras_mover)) {
      auto* rejilla = qobject_cast<platform::grid::TDBGrid*>(lista);
      datos_ = rejilla != nullptr && rejilla->DataModel() != nullptr ? rejilla->DataModel()->DataSet() : nullptr;
    }
    bool Valida() const { return lista_ != nullptr && lista_->model() != nullptr && (datos_ == nullptr || datos_->Active()); }
    std::int64_t Actual() const { return datos_ != nullptr ? datos_->RecNo() : lista_->currentIndex().row() + 1; }
    std::int64_t Probar() const {
      return std::min<std::int64_t>(datos_ != nullptr ? datos_->RecordCount() : lista_->model()->rowCount(), kProbados);
    }
    void Ir(std::int64_t r) const {
      if (!Valida() || r < 1) return;
      common::EjecutarProtegido([&] {
        if (datos_ != nullptr)
          datos_->SetRecNo(r);
        else
          lista_->setCurrentIndex(lista_->model()->index(static_cast<int>(r - 1), 0));
        if (tras_mover_) tras_mover_();
        return true;
      });
      Asentar();
    }
    // Moves to the first owner for which `muestra` holds; none: back to the
    // owner shown, and false.
    bool Buscar(const std::function<bool()>& muestra) const {
      if (!Valida()) return false;
      const std::int64_t antes = Actual();
      for (std::int64_t r = 1; r <= Probar(); ++r) {
        Ir(r);
        if (muestra()) return true;
      }
      Ir(antes);
      return false;
    }

   private:
    QPointer<QTableView> lista_;
    std::function<void()> tras_mover_;
    engine::TDataSet* datos_ = nullptr;
  };

  // The owners whose rows `zona` of `ventana` shows: the main window's
  // vehicle panel for its pages, else the first list of several rows.
  TDuenos DuenosDe(QWidget& ventana, QWidget& zona) {
    if (&ventana == &principal_ && principal_.GridMatri != nullptr && principal_.GridMatri->isVisible()) {
      const QString pagina = principal_.PcPrincipal->ActivePageName();
      return TDuenos(principal_.GridMatri, [this, pagina] {
        for (const TPaginaModulo& p : PaginasModulos())
          if (pagina == QLatin1String(p.Pagina)) principal_.MostrarModulo(p.Codigo);
      });
    }
    for (QTableView* t : ListasVisibles(zona))
      if (t->model()->rowCount() > 1) return TDuenos(t);
    return TDuenos(nullptr);
  }

  // A page is pictured on an owner (vehicle, machine) with rows: where some
  // of its lists are empty, the first list of several rows (the owners')
  // moves down its rows until the others show the most.
  static void ElegirDuenoConFilas(QWidget& hoja) {
    // Every list the zone shows counts, the module's own lists (no
    // dataset) too: an owner is chosen for what it brings to all of them.
    const std::vector<QTableView*> listas = ListasVisibles(hoja);
    const auto vacias = [&] {
      int n = 0;
      for (QTableView* t : listas) n += t->model()->rowCount() == 0 ? 1 : 0;
      return n;
    };
    int mejor = vacias();
    if (listas.size() < 2 || mejor == 0) return;
    // The owners: the first list with more than one row.
    const auto dueno = std::find_if(listas.begin(), listas.end(), [](QTableView* t) { return t->model()->rowCount() > 1; });
    if (dueno == listas.end()) return;
    const TDuenos duenos(*dueno);
    if (!duenos.Valida()) return;
    std::int64_t fila = duenos.Actual();
    for (std::int64_t r = 1; r <= duenos.Probar() && mejor > 0; ++r) {
      duenos.Ir(r);
      if (const int n = vacias(); n < mejor) {
        mejor = n;
        fila = r;
      }
    }
    if (fila > 0 && duenos.Actual() != fila) duenos.Ir(fila);
  }

  // An action the census runs: its name and how it is run; `ejecutable`
  // (when given) says whether it can run now (a button the census left
  // hidden by showing another sub-page is clicked from its own).
  struct TAccionCenso {
    QString nombre;
    std::function<void()> ejecutar;
    std::function<bool()> ejecutable = {};
  };

  // What the active page shows that an action may change without opening
  // anything: its visible labels' texts, its buttons' enabled states and
  // its grids' row counts.
  QStringList EstadoEnPagina() const {
    QStringList estado;
    QWidget* hoja = principal_.PcPrincipal->Page(principal_.PcPrincipal->ActivePageName());
    if (hoja == nullptr) return estado;
    for (QWidget* w : hoja->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      if (auto* l = qobject_cast<QLabel*>(w)) estado << l->text();
      if (auto* b = qobject_cast<QAbstractButton*>(w)) estado << QString::number(b->isEnabled());
      if (auto* g = qobject_cast<QTableView*>(w); g != nullptr && g->model() != nullptr)
        estado << QString::number(g->model()->rowCount());
    }
    return estado;
  }

  // Runs each enabled action of `acciones` not left out; what it opens is
  // censused under `prefijo` + its name. `volver` puts the page back.
  // `dueno` (when given) is the window the registry belongs to: its actions
  // are not run once it is gone.
  void Acciones(platform::TActionRegistry& acciones, const QString& prefijo, const std::function<void()>& volver,
                QWidget* dueno = nullptr) {
    const QPointer<QWidget> vivo(dueno);
    QSet<QString> paginas;
    for (const TPaginaModulo& p : PaginasModulos()) paginas << p.Accion;
    std::vector<TAccionCenso> lista;
    for (const QString& nombre : acciones.Names()) {
      if (AccionFueraDelCenso(nombre) || paginas.contains(nombre)) continue;
      if (const QAction* a = acciones.Find(nombre); a != nullptr && TextoFueraDelCenso(a->text() + ' ' + a->toolTip()))
        continue;
      if (!acciones.IsEnabled(nombre) || !acciones.IsVisible(nombre)) continue;
      lista.push_back({nombre, [&acciones, nombre, vivo, dueno] {
                         if (dueno == nullptr || vivo) acciones.Execute(nombre);
                       }});
    }
    Recorrer(lista, prefijo, volver);
  }

  // The inner tabs of a page (its own page control, not a window's): the
  // buttons of each further tab, each clicked with that tab shown.
  void PestanasDePagina(QWidget& hoja, const QString& id, const std::function<void()>& volver) {
    for (platform::TPageControl* pestanas : hoja.findChildren<platform::TPageControl*>()) {
      bool de_ventana = false;
      for (QObject* o = pestanas->parent(); o != nullptr && o != &hoja; o = o->parent())
        de_ventana = de_ventana || qobject_cast<common::tFormBase*>(o) != nullptr;
      if (de_ventana) continue;
      const QPointer<platform::TPageControl> control(pestanas);
      const QString inicial = pestanas->ActivePageName();
      for (const QString& nombre : pestanas->VisiblePageNames()) {
        const int i = pestanas->PageIndex(nombre);
        if (nombre == inicial || i < 0 || !pestanas->isTabEnabled(i)) continue;
        const auto volver_pestana = [&, control, nombre] {
          volver();
          if (control) control->ActivatePage(nombre);
          Asentar();
        };
        volver_pestana();
        BotonesDePagina(hoja, id + "/" + SinAmpersand(pestanas->tabText(i)) + ":", volver_pestana);
      }
      if (control) control->ActivatePage(inicial);
      Asentar();
    }
  }

  // The buttons of a page's windows named after an action (the toolbars'
  // AccionAnadir, AccionEditar...) that no action of theirs runs: each
  // clicked as a user would, from the page as first shown.
  void BotonesDePagina(QWidget& hoja, const QString& prefijo, const std::function<void()>& volver) {
    QSet<QString> registradas;
    for (common::tFormBase* ventana : hoja.findChildren<common::tFormBase*>())
      for (const QString& nombre : ventana->Acciones().Names()) registradas << nombre;
    std::vector<TAccionCenso> lista;
    QSet<QString> vistos;
    for (QAbstractButton* b : hoja.findChildren<QAbstractButton*>()) {
      if (pulsados_.contains(b)) continue;
      // A tool button of a sub-page's or a toolbar's action goes by its
      // action's name, or its text where the action has none.
      const auto* herramienta = qobject_cast<QToolButton*>(b);
      const QAction* accion = herramienta != nullptr ? herramienta->defaultAction() : nullptr;
      QString nombre = b->objectName();
      if (nombre.isEmpty() && accion != nullptr)
        nombre = !accion->objectName().isEmpty() ? accion->objectName() : "Boton " + SinAmpersand(accion->text());
      const bool de_accion = nombre.startsWith(QStringLiteral("Accion")) || nombre.startsWith(QStringLiteral("Btn")) ||
                             accion != nullptr;
      if (!de_accion || registradas.contains(nombre) || vistos.contains(nombre)) continue;
      if (AccionFueraDelCenso(nombre) || TextoFueraDelCenso(b->text() + ' ' + b->toolTip()) || !b->isVisible() ||
          !b->isEnabled())
        continue;
      // A button that only drops its menu down: the menu's actions are run
      // on their own.
      const auto* pulsador = qobject_cast<QPushButton*>(b);
      if ((pulsador != nullptr && pulsador->menu() != nullptr) || (herramienta != nullptr && herramienta->menu() != nullptr))
        continue;
      vistos << nombre;
      const QPointer<QAbstractButton> boton(b);
      lista.push_back({nombre,
                       [this, boton] {
                         if (!boton || !boton->isVisible() || !boton->isEnabled()) return;
                         pulsados_ << boton.data();
                         boton->click();
                       },
                       [boton] { return boton && boton->isVisible() && boton->isEnabled(); }});
    }
    EntradasDeMenus(hoja, registradas, vistos, lista);
    Recorrer(lista, prefijo, volver);
  }

  // The entries of the pop-up menus of the lists `hoja` shows that no
  // button and no action of the page or the main window stands for (the
  // machines' chooser on the equipment pages: add, edit, find, filter),
  // each chosen as a user would, with its list in focus; an entry that
  // runs a button ("Pm" + the button's name) is left to the button.
  void EntradasDeMenus(QWidget& hoja, const QSet<QString>& registradas, QSet<QString>& vistos,
                       std::vector<TAccionCenso>& lista) {
    const QStringList principales = principal_.Acciones().Names();
    for (QTableView* t : hoja.findChildren<QTableView*>()) {
      if (!t->isVisible() || t->contextMenuPolicy() != Qt::ActionsContextMenu) continue;
      for (QAction* a : t->actions()) {
        const QString nombre = a->objectName();
        if (a->isSeparator() || nombre.isEmpty() || lanzadas_.contains(a) || vistos.contains(nombre) ||
            registradas.contains(nombre) || principales.contains(nombre))
          continue;
        if (nombre.startsWith(QStringLiteral("Pm")) && hoja.findChild<QAbstractButton*>(nombre.mid(2)) != nullptr)
          continue;
        if (AccionFueraDelCenso(nombre) || TextoFueraDelCenso(a->text() + ' ' + a->toolTip()) || !a->isEnabled() ||
            !a->isVisible())
          continue;
        vistos << nombre;
        const QPointer<QAction> entrada(a);
        const QPointer<QTableView> dueno(t);
        const auto elegible = [entrada, dueno] {
          return entrada && dueno && dueno->isVisible() && entrada->isEnabled() && entrada->isVisible();
        };
        lista.push_back({nombre,
                         [this, entrada, dueno, elegible] {
                           if (!elegible()) return;
                           lanzadas_ << entrada.data();
                           dueno->setFocus();
                           entrada->trigger();
                         },
                         elegible});
      }
    }
  }

  void Recorrer(const std::vector<TAccionCenso>& lista, const QString& prefijo, const std::function<void()>& volver) {
    // Actions that showed nothing new, and one that showed a sub-page: the
    // first may show again the sub-page already shown (a page's first
    // button), which is seen after the second has shown its own.
    std::vector<const TAccionCenso*> mudas;
    const TAccionCenso* cambia_subpagina = nullptr;
    for (const TAccionCenso& accion : lista) {
      if (accion.ejecutable && !accion.ejecutable()) continue;
      const QString id = prefijo + accion.nombre;
      accion_ = id;
      abiertas_ = 0;
      dialogos_.clear();
      QSet<QWidget*> antes;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) antes << w;
      const QString pagina = principal_.PcPrincipal->ActivePageName();
      const QSet<QWidget*> en_pagina = VistoEnPagina();
      const QStringList estado = EstadoEnPagina();
      Medir();
      // A window or menu shown counts even when closed again before the
      // census looks (a busy machine runs the closing timer first).
      const int mostradas = VentanasMostradasAlEjecutar([&] {
        common::EjecutarProtegido([&] {
          accion.ejecutar();
          return true;
        });
      });
      const bool cambia_estado = EstadoEnPagina() != estado;
      // Windows left open (not modal) are censused and closed.
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || antes.contains(w) || qobject_cast<QMenu*>(w) != nullptr) continue;
        ++abiertas_;
        Censar(*w, *w, id, dialogos_);
        w->close();
      }
      const bool cambio = principal_.PcPrincipal->ActivePageName() != pagina;
      if (abiertas_ == 0 && !cambio && VistoEnPagina() != en_pagina) {
        // A sub-page shown in the page.
        ++abiertas_;
        if (QWidget* hoja = principal_.PcPrincipal->Page(pagina)) Censar(principal_, *hoja, id, dialogos_);
        if (cambia_subpagina == nullptr) cambia_subpagina = &accion;
        if (!accion.ejecutable) subpaginas_.push_back(accion);
      }
      if (abiertas_ == 0 && mostradas == 0 && dialogos_.isEmpty() && !cambio && !cambia_estado)
        mudas.push_back(&accion);
      if (abiertas_ == 0 && !dialogos_.isEmpty())
        censo_ << "ventana " << id << " | dialogo \"" << EnUnaLinea(dialogos_.join("\" | dialogo \"")) << "\"\n";
      if (volver) volver();
    }
    for (const TAccionCenso* accion : mudas) {
      if (accion->ejecutable && !accion->ejecutable()) continue;
      const QString id = prefijo + accion->nombre;
      accion_ = id;
      if (!MuestraTrasOtra(*accion, cambia_subpagina, id)) Fallo(id, "accion-muda", "no abre ventana ni dice nada");
      if (volver) volver();
    }
    accion_.clear();
  }

  // True when `accion`, run after `otra` has shown its sub-page, shows its
  // own again (censused under `id`).
  bool MuestraTrasOtra(const TAccionCenso& accion, const TAccionCenso* otra, const QString& id) {
    if (otra == nullptr || otra == &accion) return false;
    const QString pagina = principal_.PcPrincipal->ActivePageName();
    common::EjecutarProtegido([&] {
      otra->ejecutar();
      return true;
    });
    Asentar();
    const QSet<QWidget*> en_otra = VistoEnPagina();
    dialogos_.clear();
    VentanasMostradasAlEjecutar([&] {
      common::EjecutarProtegido([&] {
        accion.ejecutar();
        return true;
      });
    });
    if (principal_.PcPrincipal->ActivePageName() != pagina || VistoEnPagina() == en_otra) return false;
    if (QWidget* hoja = principal_.PcPrincipal->Page(pagina)) Censar(principal_, *hoja, id, dialogos_);
    return true;
  }

  int Modal(common::tFormBase& ventana) {
    ++abiertas_;
    const QString id = accion_.isEmpty() ? QStringLiteral("modal:") + ventana.objectName() : accion_;
    // Shown as a user sees it (offscreen), censused, then answered Cancel.
    ventana.show();
    Asentar();
    Censar(ventana, ventana, id, {});
    VistaDelInforme(ventana, id);
    ventana.hide();
    return QDialog::Rejected;
  }

  // A report's window opened by a print action is accepted once as it
  // stands, so that the report it shows is pictured (and checked) too; an
  // editor's Accept is never pressed.
  void VistaDelInforme(common::tFormBase& ventana, const QString& id) {
    static const QRegularExpression informe(QStringLiteral("Imprim|Informe|Lista|Listado"));
    static const QRegularExpression fuera(QStringLiteral("Excel|Export|Histo"));
    if (en_vista_ || !informe.match(id).hasMatch() || fuera.match(id + ventana.objectName()).hasMatch()) return;
    QAbstractButton* aceptar = nullptr;
    for (QAbstractButton* b : ventana.findChildren<QAbstractButton*>()) {
      const QString texto = SinAmpersand(b->text());
      if (b->isVisible() && b->isEnabled() && (texto == "Aceptar" || texto == "Vista Previa")) aceptar = b;
    }
    if (aceptar == nullptr) return;
    const QScopedValueRollback<bool> dentro(en_vista_, true);
    const QScopedValueRollback<QString> vista(accion_, id + QStringLiteral(":vista-previa"));
    common::EjecutarProtegido([&] {
      aceptar->click();
      return true;
    });
    Asentar();
  }

  // Describes `ventana` (the part `zona` of it), its picture and checks,
  // then each further tab sheet of the tabs inside `zona`.
  void Censar(QWidget& ventana, QWidget& zona, const QString& id, const QStringList& dialogos) {
    // A window listing owners (a history's vehicles) is pictured on one
    // whose rows its other lists show; each further tab sheet too.
    if (&zona == &ventana) ElegirDuenoConFilas(zona);
    Describir(ventana, zona, id, dialogos);
    SinFiltroQueOculta(ventana, zona, id);
    for (QTabWidget* tabs : zona.findChildren<QTabWidget*>()) {
      const QPointer<QTabWidget> pestanas(tabs);
      if (!pestanas->isVisible()) continue;
      const int actual = pestanas->currentIndex();
      for (int i = 0; pestanas && i < pestanas->count(); ++i) {
        if (i == actual || !pestanas->isTabEnabled(i)) continue;
        // A sheet the owner shown does not use (the hours of a vehicle
        // that counts kilometres) is pictured on the first owner that
        // shows it; the owner shown then comes back.
        std::int64_t volver = 0;
        const TDuenos duenos = DuenosDe(ventana, zona);
        if (!pestanas->isTabVisible(i)) {
          volver = duenos.Valida() ? duenos.Actual() : 0;
          if (volver == 0 || !duenos.Buscar([&] { return pestanas && pestanas->isTabVisible(i); })) continue;
        }
        if (!pestanas) break;
        pestanas->setCurrentIndex(i);
        Asentar();
        // Each sheet on an owner whose rows its lists show (a vehicle that
        // counts hours for the hours sheet).
        ElegirDuenoConFilas(zona);
        const QString hoja = id + "/" + SinAmpersand(pestanas->tabText(i));
        Describir(ventana, zona, hoja, {});
        SinFiltroQueOculta(ventana, zona, hoja);
        if (volver > 0) duenos.Ir(volver);
      }
      if (pestanas) pestanas->setCurrentIndex(actual);
    }
  }

  // Where a filter in force leaves lists of `zona` empty, its window's
  // remove-filter action is run as a user would: the lists it fills are a
  // fault (filtro-oculta), and the window is pictured again, on an owner
  // with rows, under ID:ACTION. The filter stays removed, as the user left
  // it, for what the census runs next.
  void SinFiltroQueOculta(QWidget& ventana, QWidget& zona, const QString& id) {
    const QScopedValueRollback<QStringList> dialogos(dialogos_);
    std::vector<std::pair<QString, std::function<void()>>> quitar;
    QSet<QString> vistos;
    std::vector<common::tFormBase*> ventanas;
    for (common::tFormBase* v : zona.findChildren<common::tFormBase*>()) ventanas.push_back(v);
    if (auto* propia = qobject_cast<common::tFormBase*>(&zona)) ventanas.push_back(propia);
    for (common::tFormBase* v : ventanas) {
      if (!v->isVisible()) continue;
      const QPointer<common::tFormBase> viva(v);
      for (const QString& nombre : v->Acciones().Names()) {
        if (!AccionQuitaFiltro(nombre) || vistos.contains(nombre) || !v->Acciones().IsEnabled(nombre) ||
            !v->Acciones().IsVisible(nombre))
          continue;
        vistos << nombre;
        quitar.push_back({nombre, [viva, nombre] {
                            if (viva) viva->Acciones().Execute(nombre);
                          }});
      }
    }
    // A toolbar's button of its own (no registered action).
    for (QAbstractButton* b : zona.findChildren<QAbstractButton*>()) {
      const auto* herramienta = qobject_cast<QToolButton*>(b);
      const QAction* accion = herramienta != nullptr ? herramienta->defaultAction() : nullptr;
      const QString nombre = !b->objectName().isEmpty() || accion == nullptr ? b->objectName() : accion->objectName();
      if (!AccionQuitaFiltro(nombre) || vistos.contains(nombre) || !b->isVisible() || !b->isEnabled()) continue;
      vistos << nombre;
      const QPointer<QAbstractButton> boton(b);
      quitar.push_back({nombre, [boton] {
                          if (boton && boton->isVisible() && boton->isEnabled()) boton->click();
                        }});
    }
    for (const auto& [nombre, ejecutar] : quitar) {
      const QStringList llenas = ListasOcultasPorFiltro(zona, ejecutar);
      if (llenas.isEmpty()) continue;
      for (const QString& lista : llenas) Fallo(id, "filtro-oculta", lista + " al pulsar " + nombre);
      ElegirDuenoConFilas(zona);
      Describir(ventana, zona, id + ":" + nombre, {});
    }
  }

  void Describir(QWidget& ventana, QWidget& zona, const QString& id, const QStringList& dialogos) {
    QString png = id;
    png.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    png = QStringLiteral("%1_%2.png").arg(++numero_, 3, 10, QChar('0')).arg(png.left(80));
    const bool guardada = GuardarImagen(ventana, QDir(carpeta_).filePath(png));
    TRevisionVentana revision = RevisarVentana(ventana, zona, id);
    QStringList hechos;
    hechos << "ventana " + id << "png " + (guardada ? png : QStringLiteral("(no escrita)")) << revision.Hechos;
    for (const QString& d : dialogos) hechos << "dialogo \"" + d + "\"";
    censo_ << EnUnaLinea(hechos.join(" | ")) << "\n";
    for (const QString& f : revision.Fallos) fallos_ << EnUnaLinea(f) << "\n";
    AnotarMedida(revision, id);
  }

  // The starting point of the next windows' measures.
  void Medir() {
    reloj_.start();
    if (trafico_) trafico_inicio_ = trafico_();
  }

  void AnotarMedida(const TRevisionVentana& revision, const QString& id) {
    const engine::TRemoteTraffic ahora = trafico_ ? trafico_() : engine::TRemoteTraffic{};
    // The grids' records as the window's facts give them ("grid NAME
    // SHOWN/RECORDS ..."; RECORDS -1 without a dataset: the rows shown).
    static const QRegularExpression grid(QStringLiteral("^grid \\S+ (\\d+)/(-?\\d+)"));
    qint64 filas = 0;
    for (const QString& hecho : revision.Hechos) {
      const QRegularExpressionMatch m = grid.match(hecho);
      if (m.hasMatch()) filas += std::max(m.captured(1).toLongLong(), m.captured(2).toLongLong());
    }
    medidas_ << EnUnaLinea(id) << '\t' << reloj_.elapsed() << '\t' << (ahora.Requests - trafico_inicio_.Requests) << '\t'
             << (ahora.BytesSent - trafico_inicio_.BytesSent) << '\t'
             << (ahora.BytesReceived - trafico_inicio_.BytesReceived) << '\t' << PicoMemoriaMb() << '\t' << filas
             << '\n';
    medidas_.flush();
  }

  static qint64 PicoMemoriaMb() {
    // A /proc file has no size: read it whole, not up to its end.
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (const QByteArray& linea : estado.readAll().split('\n')) {
      if (linea.startsWith("VmHWM:")) return linea.mid(6).simplified().split(' ').value(0).toLongLong() / 1024;
    }
    return 0;
  }

  void Fallo(const QString& id, const char* prueba, const QString& detalle) {
    fallos_ << id << '\t' << prueba << '\t' << EnUnaLinea(detalle) << '\n';
  }

  forms::TFormPrincipal& principal_;
  QString carpeta_;
  QTextStream censo_;
  QTextStream fallos_;
  QTextStream medidas_;
  std::function<engine::TRemoteTraffic()> trafico_;
  engine::TRemoteTraffic trafico_inicio_;
  QElapsedTimer reloj_;
  QString accion_;
  int abiertas_ = 0;
  int numero_ = 0;
  QStringList dialogos_;
  // The actions of the page in hand that showed a sub-page, and the
  // buttons of the page already clicked.
  std::vector<TAccionCenso> subpaginas_;
  QSet<QAbstractButton*> pulsados_;
  QSet<QAction*> lanzadas_;  // the lists' pop-up entries already chosen
  common::TRespuestasSimuladas respuestas_;
  common::TModalesSimulados modales_;
  std::function<void(platform::report::PreviewWindow&)> vista_anterior_;
  bool en_vista_ = false;  // a report's window is being accepted
  QTimer cerrar_esperas_;
};

}  // namespace

namespace {

// Counts the windows (dialogs, pop-up menus) shown and the events handled
// while it lives.
class TVigiaEventos : public QObject {
 public:
  TVigiaEventos() { QCoreApplication::instance()->installEventFilter(this); }
  ~TVigiaEventos() override { QCoreApplication::instance()->removeEventFilter(this); }
  TVigiaEventos(const TVigiaEventos&) = delete;
  TVigiaEventos& operator=(const TVigiaEventos&) = delete;

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto != marca_) ++eventos_;
    if (evento->type() == QEvent::Show) {
      if (auto* w = qobject_cast<QWidget*>(objeto); w != nullptr && w->isWindow()) ++mostradas_;
    }
    return false;
  }

  // Handles what is pending, then what that posted in turn, until a round
  // handles nothing but its own marker (posted last, so handled after all
  // that was posted before it). Bounded in rounds, not in time: however
  // slow the machine, what the action posted is handled.
  void Drenar() {
    constexpr int kRondas = 50;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
      QObject marca;
      marca_ = &marca;
      bool llegada = false;
      eventos_ = 0;
      QMetaObject::invokeMethod(&marca, [&llegada] { llegada = true; }, Qt::QueuedConnection);
      while (!llegada) QCoreApplication::processEvents(QEventLoop::AllEvents);
      marca_ = nullptr;
      if (eventos_ == 0) return;
    }
  }

  int Mostradas() const { return mostradas_; }

 private:
  const QObject* marca_ = nullptr;
  int eventos_ = 0;
  int mostradas_ = 0;
};

}  // namespace

int VentanasMostradasAlEjecutar(const std::function<void()>& accion) {
  TVigiaEventos vigia;
  accion();
  vigia.Drenar();
  return vigia.Mostradas();
}

QStringList TextosDesbordados(const platform::report::PreparedReport& informe, int paginas) {
  using platform::report::DrawItem;
  // Measured as a PDF or a printer draws the pages: 600 dots an inch.
  constexpr double kPuntosMm = 600 / 25.4;
  constexpr double kHolguraMm = 0.3;
  // A value cut at its column's edge reads as part of the next column's
  // text when that text starts this close after the edge (or, for a value
  // aligned right, ends this close before it).
  constexpr double kJuntoMm = 1.0;
  QImage medida(1, 1, QImage::Format_RGB32);
  medida.setDotsPerMeterX(qRound(kPuntosMm * 1000));
  medida.setDotsPerMeterY(qRound(kPuntosMm * 1000));
  QStringList desbordados;
  QSet<QString> vistos;
  for (int p = 0; p < std::min(paginas, informe.PageCount()); ++p) {
    const std::vector<DrawItem>& items = informe.pages[static_cast<std::size_t>(p)].items;
    // The text drawn right after (or before) `item` on its line, at most
    // kJuntoMm away from its edge.
    const auto vecino = [&](const DrawItem& item, bool a_la_derecha) {
      for (const DrawItem& otro : items) {
        if (&otro == &item || otro.type != DrawItem::Type::Text || informe.ItemText(otro).trimmed().isEmpty())
          continue;
        if (otro.rect.bottom() <= item.rect.top() || otro.rect.top() >= item.rect.bottom()) continue;
        const double hueco =
            a_la_derecha ? otro.rect.left() - item.rect.right() : item.rect.left() - otro.rect.right();
        if (hueco >= -kHolguraMm && hueco <= kJuntoMm) return true;
      }
      return false;
    };
    for (const DrawItem& item : items) {
      if (item.type != DrawItem::Type::Text || item.word_wrap) continue;
      const QString texto = informe.ItemText(item);
      if (texto.trimmed().isEmpty() || texto.contains('\n') || vistos.contains(texto)) continue;
      const double ancho = QFontMetricsF(item.font, &medida).horizontalAdvance(texto) / kPuntosMm;
      if (ancho <= item.rect.width() + kHolguraMm) continue;
      // A title is a fault wherever it is cut; a value only where what is
      // left of it runs into its neighbour's text.
      if (!item.font.bold() && !vecino(item, !(item.alignment & Qt::AlignRight))) continue;
      vistos << texto;
      desbordados << QStringLiteral("página %1 \"%2\" (%3 mm en %4 mm)")
                         .arg(p + 1)
                         .arg(texto)
                         .arg(ancho, 0, 'f', 1)
                         .arg(item.rect.width(), 0, 'f', 1);
    }
  }
  return desbordados;
}

QStringList TextosInformeDudosos(const platform::report::PreparedReport& informe, int paginas) {
  using platform::report::DrawItem;
  // A page number or caption the report library would print in English.
  static const QRegularExpression ingles(QStringLiteral("^Page\\b|\\bPage\\s+\\d|\\d\\s+of\\s+\\d"));
  QStringList dudosos;
  QSet<QString> vistos;
  const auto anotar = [&](const char* prueba, int pagina, const QString& texto) {
    const QString linea = QStringLiteral("%1\tpágina %2 \"%3\"").arg(QString::fromUtf8(prueba)).arg(pagina).arg(texto);
    if (vistos.contains(QString::fromUtf8(prueba) + texto)) return;
    vistos << QString::fromUtf8(prueba) + texto;
    dudosos << linea;
  };
  for (int p = 0; p < std::min(paginas, informe.PageCount()); ++p) {
    const std::vector<DrawItem>& items = informe.pages[static_cast<std::size_t>(p)].items;
    std::vector<const DrawItem*> textos;
    double mayor = 0;
    for (const DrawItem& item : items) {
      if (item.type == DrawItem::Type::Image || item.type == DrawItem::Type::Line) continue;
      if (informe.ItemText(item).trimmed().isEmpty()) continue;
      textos.push_back(&item);
      mayor = std::max(mayor, item.font.pointSizeF());
    }
    // The page's body type: the size most of its texts use.
    QMap<double, int> tamanos;
    for (const DrawItem* t : textos) ++tamanos[t->font.pointSizeF()];
    double cuerpo = 0;
    int veces = 0;
    for (auto it = tamanos.cbegin(); it != tamanos.cend(); ++it) {
      if (it.value() > veces) {
        veces = it.value();
        cuerpo = it.key();
      }
    }
    QMap<QString, int> titulos;
    for (const DrawItem* t : textos) {
      const QString texto = informe.ItemText(*t).trimmed();
      if (ingles.match(texto).hasMatch()) anotar("ingles", p + 1, texto);
      if (t->font.pointSizeF() == mayor && mayor > cuerpo && ++titulos[texto] == 2)
        anotar("titulo-repetido", p + 1, texto);
      if (!texto.endsWith(':')) continue;
      // A heading alone on its line that announces what never follows (a
      // field's caption among others on its line may head an empty value).
      bool sola = true;
      for (const DrawItem* otro : textos) {
        if (otro == t || otro->rect.bottom() <= t->rect.top() || otro->rect.top() >= t->rect.bottom()) continue;
        sola = false;
      }
      if (sola) anotar("dos-puntos-vacio", p + 1, texto);
    }
  }
  return dudosos;
}

TRevisionVentana RevisarVentana(QWidget& ventana, QWidget& zona, const QString& id) {
  return TRevisor(id).Resultado(ventana, zona);
}

bool GuardarImagen(QWidget& ventana, const QString& fichero) {
  if (!ventana.isVisible()) {
    ventana.ensurePolished();
    if (QLayout* capa = ventana.layout()) capa->activate();
    ventana.resize(ventana.size().expandedTo(ventana.sizeHint()));
  }
  return ventana.grab().save(fichero, "PNG");
}

bool AccionQuitaFiltro(const QString& nombre) {
  static const QRegularExpression quita(QStringLiteral("^AccionElimina(?:r)?Filtro"));
  return quita.match(nombre).hasMatch();
}

QStringList ListasOcultasPorFiltro(QWidget& zona, const std::function<void()>& quitar_filtro) {
  std::vector<QPointer<QTableView>> vacias;
  for (QTableView* t : ListasVisibles(zona))
    if (t->model()->rowCount() == 0) vacias.emplace_back(t);
  QStringList llenas;
  if (vacias.empty()) return llenas;
  common::EjecutarProtegido([&] {
    quitar_filtro();
    return true;
  });
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  for (const QPointer<QTableView>& t : vacias) {
    if (!t || t->model() == nullptr || t->model()->rowCount() == 0) continue;
    llenas << QStringLiteral("%1 0 -> %2 filas").arg(NombreLista(*t)).arg(t->model()->rowCount());
  }
  return llenas;
}

bool TextoFueraDelCenso(const QString& texto) {
  static const QRegularExpression fuera(
      QStringLiteral("\\b(?:elimina(?!r? filtro)|borra|baja|suprim|salir|cerrar|repara|reordena|recupera|restaura|"
                     "copia de seguridad|exporta|excel|guarda|graba|importa|genera|traspasa|actualiza)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return fuera.match(SinAmpersand(texto)).hasMatch();
}

bool AccionFueraDelCenso(const QString& nombre) {
  static const QRegularExpression fuera(QStringLiteral(
      "Salir|Cerrar|Borra|Elimina(?!r?Filtro)|Baja|Reparar|Optimizar|Reordenar|Recu|CopiaSeg|CopSeg|Compactar|"
      "Exportar|Excel|Guardar|Grabar|Aceptar|Cancelar|Importar|Generar|Traspas|Actualizar"));
  return fuera.match(nombre).hasMatch();
}

bool EjecutarCenso(forms::TFormPrincipal& principal, const QString& carpeta,
                   std::function<engine::TRemoteTraffic()> trafico) {
  TCenso censo(principal, carpeta, std::move(trafico));
  return censo.Ejecutar();
}

}  // namespace app::shell::programa
